/*
 * Passes complete request heads as text, without the closing blank line, to ParseRequestHead and
 * checks the fields it fills in or that it refuses the head. Accepted heads show how the path,
 * repeated fields, connection and body flags are derived. The last test covers the HTTP date
 * functions on their own.
 */
#include "delivery/net/http_request.h"

#include <gtest/gtest.h>

#include "delivery/net/http_text.h"

namespace tales::net {
namespace {

// Field names match in any letter case and values lose their outer spaces. The path is
// percent-decoded and its query dropped.
TEST(HttpRequest, ReadsTheRequestLineAndTheFieldsItActsOn) {
  auto request = ParseRequestHead(
      "GET /books/book%20one.zip?v=2 HTTP/1.1\r\n"
      "host: example\r\n"
      "RANGE:   bytes=0-1  \r\n"
      "Range: bytes=4-5\r\n"
      "Connection: keep-alive\r\n"
      "Content-Length: 000\r\n"
      "X-Other: anything : at all");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "GET");
  EXPECT_EQ(request->path, "/books/book one.zip");
  // Repeated fields are joined with a comma in the order they came, whole values included.
  EXPECT_EQ(request->range, "bytes=0-1, bytes=4-5");
  EXPECT_FALSE(request->ifRange);
  EXPECT_FALSE(request->ifNoneMatch);
  EXPECT_TRUE(request->keepAlive);
  // A length of 000 is zero, so no body follows.
  EXPECT_FALSE(request->hasBody);
}

TEST(HttpRequest, KnowsWhenTheConnectionEnds) {
  struct Case {
    const char* head;
    bool keepAlive;
    bool hasBody;
  };
  // HTTP/1.1 stays open unless the Connection list contains close; HTTP/1.0 closes unless it says
  // keep-alive, and needs no Host. A body is announced by a length above zero or by
  // Transfer-Encoding.
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: a", true, false},
      {"GET / HTTP/1.1\r\nHost: a\r\nConnection: Upgrade, Close", false, false},
      {"GET / HTTP/1.0", false, false},
      {"GET / HTTP/1.0\r\nConnection: keep-alive", false, false},
      {"POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 5", true, true},
      {"POST / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    auto request = ParseRequestHead(c.head);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->keepAlive, c.keepAlive);
    EXPECT_EQ(request->hasBody, c.hasBody);
  }
}

TEST(HttpRequest, TakesThePathOfAnyTargetFormAndLaterMinorVersionsAs11) {
  struct Case {
    const char* head;
    const char* path;
    bool keepAlive;
  };
  // Scheme and authority are cut from an absolute target, and an empty path becomes a slash. A
  // target that starts with a slash is already a path, even with :// inside it.
  const Case cases[] = {
      {"GET http://example:8080/a%20b.zip?x=1 HTTP/1.1\r\nHost: other", "/a b.zip", true},
      {"GET HTTPS://example HTTP/1.1\r\nHost: a", "/", true},
      {"GET http://example?q HTTP/1.1\r\nHost: a", "/", true},
      {"GET /a://b HTTP/1.1\r\nHost: a", "/a://b", true},
      {"GET / HTTP/1.2\r\nHost: a", "/", true},
      {"GET / HTTP/1.9\r\nHost: a\r\nConnection: close", "/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    auto request = ParseRequestHead(c.head);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->path, c.path);
    EXPECT_EQ(request->keepAlive, c.keepAlive);
  }
  // A later minor version is still HTTP/1.1, which needs its Host.
  EXPECT_FALSE(ParseRequestHead("GET / HTTP/1.2"));
}

TEST(HttpRequest, KeepsTheConditionalFieldsJoiningRepeatedOnes) {
  // Values stay as text, with quotes and the W/ mark kept. Even "soon" passes, so a date is not
  // checked at this stage.
  auto request = ParseRequestHead(
      "GET / HTTP/1.1\r\nHost: a\r\nIf-None-Match: \"x\"\r\nif-none-match: W/\"y\"\r\n"
      "If-Match: *\r\nIf-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
      "If-Unmodified-Since: soon\r\nIf-Range: \"z\"");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->ifNoneMatch, "\"x\", W/\"y\"");
  EXPECT_EQ(request->ifMatch, "*");
  EXPECT_EQ(request->ifModifiedSince, "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(request->ifUnmodifiedSince, "soon");
  EXPECT_EQ(request->ifRange, "\"z\"");
}

TEST(HttpRequest, RefusesMalformedHeads) {
  // Many of these are a valid head with one flaw: a doubled space, a version with two minor
  // digits, a broken percent escape, a missing or second Host, a space before the colon, a folded
  // line or a bare CR or LF. A list of equal lengths is refused as well.
  for (const char* head : {
           "",
           "GET",
           "GET /",
           "GET  / HTTP/1.1\r\nHost: a",
           "GET / HTTP/1.1 \r\nHost: a",
           "GET / HTTP/2.0\r\nHost: a",
           "GET / HTTP/1.10\r\nHost: a",
           "GET / HTTP/1.x\r\nHost: a",
           "GET / http/1.1\r\nHost: a",
           "G(T / HTTP/1.1\r\nHost: a",
           "GET /a\x01 HTTP/1.1\r\nHost: a",
           "GET /%zz HTTP/1.1\r\nHost: a",
           "GET /%2 HTTP/1.1\r\nHost: a",
           "GET / HTTP/1.1",
           "GET / HTTP/1.1\r\nHost: a\r\nHost: b",
           "GET / HTTP/1.1\r\nHost: a\r\nNo colon",
           "GET / HTTP/1.1\r\nHost: a\r\nName : value",
           "GET / HTTP/1.1\r\nHost: a\r\n folded: line",
           "GET / HTTP/1.1\r\nHost: a\r\nX: bare\rcarriage return",
           "GET / HTTP/1.1\r\nHost: a\r\nX: bare\nline feed",
           "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: -1",
           "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 1, 1",
       }) {
    SCOPED_TRACE(head);
    EXPECT_FALSE(ParseRequestHead(head));
  }
}

TEST(HttpDate, ReadsTheThreeFormsAndNothingElse) {
  // All three forms name this one instant. The two-digit year 94 is read as 1994, and the last
  // form pads its day with a space.
  constexpr std::time_t kSunday = 784111777;  // 1994-11-06 08:49:37 UTC
  EXPECT_EQ(FormatHttpDate(kSunday), "Sun, 06 Nov 1994 08:49:37 GMT");
  for (const char* date : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994"}) {
    SCOPED_TRACE(date);
    EXPECT_EQ(ParseHttpDate(date), kSunday);
  }
  // Near misses: no zone or one other than GMT, a one-digit day, an unknown month, hour 24, day
  // 32, a zone after the form that has none, and plain seconds.
  for (const char* date : {"", "soon", "Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 UTC",
                           "Sun, 6 Nov 1994 08:49:37 GMT", "Sun, 06 Nox 1994 08:49:37 GMT",
                           "Sun, 06 Nov 1994 24:49:37 GMT", "Sun, 32 Nov 1994 08:49:37 GMT",
                           "Sun Nov  6 08:49:37 1994 GMT", "784111777"}) {
    SCOPED_TRACE(date);
    EXPECT_FALSE(ParseHttpDate(date));
  }
}

}  // namespace
}  // namespace tales::net
