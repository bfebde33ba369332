#pragma once
// The head of an HTTP/1.0 or HTTP/1.1 request (RFC 9112): its request line and the fields a
// static file server acts on. Lines end with CRLF.

#include <optional>
#include <string>
#include <string_view>

namespace tales::net {

// Fields a static server acts on; a field sent more than once has its values joined with commas.
struct RequestHead {
  std::string method;
  std::string path;  // the target's path, percent-decoded, without its query
  std::optional<std::string> range;
  std::optional<std::string> ifRange;
  std::optional<std::string> ifMatch;
  std::optional<std::string> ifNoneMatch;
  std::optional<std::string> ifModifiedSince;
  std::optional<std::string> ifUnmodifiedSince;
  bool keepAlive = false;  // the connection may carry another request after it
  bool hasBody = false;    // a body follows (Content-Length above 0, or chunked)
};

// The head from its request line to its last field line, without the empty line that ends it.
// The target may be a path or an absolute URI (whose path is taken); a later minor version of
// HTTP/1 is read as 1.1. Empty when it is malformed, or is HTTP/1.1 without exactly one Host
// field.
std::optional<RequestHead> ParseRequestHead(std::string_view head);

}  // namespace tales::net
