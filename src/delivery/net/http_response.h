#pragma once
// An HTTP/1.1 response as the server's connections send it: its status, its fields and a body
// held in memory or read from a file as the socket takes it.

#include <cstdint>
#include <string>

#include "delivery/net/unique_fd.h"

namespace tales::net {

struct Response {
  int status = 200;
  std::string fields;  // field lines beyond Date, Content-Length and Connection, each CRLF-ended
  std::string text;    // the body, unless it comes from a file:
  UniqueFd file;       // then it is `length` bytes of this file from `first`
  std::uint64_t first = 0;
  std::uint64_t length = 0;
};

// A short text/plain answer, such as an error's.
Response PlainText(int status, std::string text, std::string fields = {});

// The status line and fields up to the empty line that ends them, with the length of the body
// (of the one a GET gets, for a HEAD) and, when `close`, the notice that the connection ends.
std::string ResponseHead(const Response& response, bool close);

}  // namespace tales::net
