#include "delivery/net/http_request.h"

#include <gtest/gtest.h>

namespace tales::net {
namespace {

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
  EXPECT_EQ(request->range, "bytes=0-1, bytes=4-5");
  EXPECT_FALSE(request->ifRange);
  EXPECT_TRUE(request->keepAlive);
  EXPECT_FALSE(request->hasBody);
}

TEST(HttpRequest, KnowsWhenTheConnectionEnds) {
  struct Case {
    const char* head;
    bool keepAlive;
    bool hasBody;
  };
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

TEST(HttpRequest, RefusesMalformedHeads) {
  for (const char* head : {
           "",
           "GET",
           "GET /",
           "GET  / HTTP/1.1\r\nHost: a",
           "GET / HTTP/1.1 \r\nHost: a",
           "GET / HTTP/2.0\r\nHost: a",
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

}  // namespace
}  // namespace tales::net
