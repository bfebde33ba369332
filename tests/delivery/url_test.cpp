/*
 * Checks how ParseUrl splits an address into the origin to connect to and the target to request,
 * and how ResolveLocation applies a redirect to a base address.
 */
#include "delivery/net/url.h"

#include <gtest/gtest.h>

namespace tales::net {

TEST(Url, ParsesWhatAClientConnectsTo) {
  struct Case {
    const char* text;
    const char* origin;
    const char* target;
  };
  // The scheme becomes lower case, a missing port becomes 80 or 443, and the fragment is dropped.
  // A space and the bytes of a non-ASCII letter are escaped one by one.
  const Case cases[] = {
      {"http://example.org", "http://example.org:80", "/"},
      {"HTTPS://cdn.example.org/a/b.zip?v=2#top", "https://cdn.example.org:443", "/a/b.zip?v=2"},
      {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080", "/x"},
      {"http://[::1]:9/x", "http://[::1]:9", "/x"},
      {"http://host?q=1", "http://host:80", "/?q=1"},
      {"http://host/a b/\xd0\xb6", "http://host:80", "/a%20b/%D0%B6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto url = ParseUrl(c.text);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->Origin(), c.origin);
    EXPECT_EQ(url->target, c.target);
  }
}

TEST(Url, RefusesOtherSchemesAndMalformedAddresses) {
  // Ports run from 1 to 65535, so 0 and 65536 fall just outside. A raw line break would split the
  // request line.
  for (const char* text : {"ftp://host/x", "file:///etc/passwd", "host/x", "http://", "http://:80/",
                           "http://user@host/", "http://host:0/", "http://host:65536/",
                           "http://host:8x/", "http://[::1/", "http://host/a\nb"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseUrl(text));
  }
}

TEST(Url, ResolvesRedirectLocations) {
  auto base = *ParseUrl("https://a.example/books/one/index.json?x=1");
  struct Case {
    const char* location;
    const char* resolved;
  };
  // "//c.example/y" keeps the base's https and so gets port 443. "two.zip" replaces index.json,
  // and the base's query is dropped.
  const Case cases[] = {
      {"http://b.example/z", "http://b.example:80/z"},
      {"//c.example/y", "https://c.example:443/y"},
      {"/root.zip", "https://a.example:443/root.zip"},
      {"two.zip", "https://a.example:443/books/one/two.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    auto url = ResolveLocation(base, c.location);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->ToString(), c.resolved);
  }
  EXPECT_FALSE(ResolveLocation(base, "mailto:x@y"));
}

}  // namespace tales::net
