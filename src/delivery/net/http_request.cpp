#include "delivery/net/http_request.h"

#include <algorithm>

#include "delivery/net/http_text.h"

namespace tales::net {
namespace {

// The characters of a method or a field name (RFC 9110 "tchar"), ASCII whatever the locale.
bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

bool HasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path with its %XX escapes decoded; empty when an escape is broken.
std::optional<std::string> DecodePath(std::string_view path) {
  std::string decoded;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      decoded += path[i];
      continue;
    }
    int high = i + 2 < path.size() ? HexDigit(path[i + 1]) : -1;
    int low = high >= 0 ? HexDigit(path[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// The path of an absolute-form target ("http://host:port/path?query"), or the target itself.
std::string_view OriginPath(std::string_view target) {
  auto scheme = target.find("://");
  if (scheme == std::string_view::npos || scheme == 0 || target.front() == '/') return target;
  auto name = target.substr(0, scheme);
  if (!EqualsIgnoringCase(name, "http") && !EqualsIgnoringCase(name, "https")) return target;
  auto path = target.find_first_of("/?", scheme + 3);
  if (path == std::string_view::npos) return "/";
  return target[path] == '/' ? target.substr(path) : "/";
}

// "HTTP/1.0" is 0; "HTTP/1.1" and any later 1.x, which a 1.1 server answers as 1.1, are 1.
std::optional<int> MinorVersion(std::string_view version) {
  if (version.size() != 8 || !version.starts_with("HTTP/1.") || version[7] < '0' ||
      version[7] > '9')
    return std::nullopt;
  return version[7] == '0' ? 0 : 1;
}

void AddValue(std::optional<std::string>& field, std::string_view value) {
  field = field ? *field + ", " + std::string(value) : std::string(value);
}

// The text up to the next CRLF, which `rest` then starts after.
std::string_view TakeLine(std::string_view& rest) {
  auto end = rest.find("\r\n");
  auto line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
  return line;
}

}  // namespace

std::optional<RequestHead> ParseRequestHead(std::string_view head) {
  auto requestLine = TakeLine(head);

  auto firstSpace = requestLine.find(' ');
  auto lastSpace = requestLine.rfind(' ');
  if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return std::nullopt;
  RequestHead request;
  request.method = requestLine.substr(0, firstSpace);
  auto target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  auto version = requestLine.substr(lastSpace + 1);
  auto minor = MinorVersion(version);
  if (!IsToken(request.method) || target.empty() || target.find(' ') != std::string_view::npos ||
      HasControl(target) || !minor)
    return std::nullopt;
  target = OriginPath(target);
  auto path = DecodePath(target.substr(0, target.find('?')));
  if (!path) return std::nullopt;
  request.path = std::move(*path);

  bool close = false;
  int hosts = 0;
  while (!head.empty()) {
    auto line = TakeLine(head);
    auto colon = line.find(':');
    // A name must be followed by its colon at once; a line folded onto the one before (it
    // starts with a space) is not accepted either.
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return std::nullopt;
    auto value = TrimSpaces(line.substr(colon + 1));
    if (HasControl(value)) return std::nullopt;
    auto name = line.substr(0, colon);
    if (EqualsIgnoringCase(name, "host")) {
      ++hosts;
    } else if (EqualsIgnoringCase(name, "connection")) {
      for (auto option : ListElements(value))
        close = close || EqualsIgnoringCase(option, "close");
    } else if (EqualsIgnoringCase(name, "range")) {
      AddValue(request.range, value);
    } else if (EqualsIgnoringCase(name, "if-range")) {
      AddValue(request.ifRange, value);
    } else if (EqualsIgnoringCase(name, "if-match")) {
      AddValue(request.ifMatch, value);
    } else if (EqualsIgnoringCase(name, "if-none-match")) {
      AddValue(request.ifNoneMatch, value);
    } else if (EqualsIgnoringCase(name, "if-modified-since")) {
      AddValue(request.ifModifiedSince, value);
    } else if (EqualsIgnoringCase(name, "if-unmodified-since")) {
      AddValue(request.ifUnmodifiedSince, value);
    } else if (EqualsIgnoringCase(name, "transfer-encoding")) {
      request.hasBody = true;
    } else if (EqualsIgnoringCase(name, "content-length")) {
      if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
      request.hasBody = request.hasBody || value.find_first_not_of('0') != std::string_view::npos;
    }
  }
  bool http11 = *minor == 1;
  if (http11 && hosts != 1) return std::nullopt;
  // An HTTP/1.0 connection ends after one answer; keeping it open would need the answer to say so.
  request.keepAlive = http11 && !close;
  return request;
}

}  // namespace tales::net
