/*
 * Splits http and https addresses into scheme, host, port and request target, and resolves
 * redirect locations with the same parser. ParseUrl works from left to right: scheme, then the
 * authority up to the first '/', '?' or '#', then the rest, and gives up at the first piece that
 * does not fit. ResolveLocation builds a full address as text and passes it to ParseUrl, so a
 * redirect meets the same checks as a first address.
 */
#include "delivery/net/url.h"

#include <charconv>

namespace tales::net {
namespace {

// Spaces and bytes outside ASCII are sent percent-encoded; everything else as written.
std::optional<std::string> EncodeTarget(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string target;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // A control character such as a line break would cut the request line, so it refuses the whole
    // address.
    if (byte < 0x20 || byte == 0x7f) return std::nullopt;
    // '%' stays as written, so a target encoded once can be parsed again unchanged; the bytes C3
    // A9 become "%C3%A9".
    if (byte == ' ' || byte >= 0x80) {
      target += '%';
      target += kDigits[byte >> 4];
      target += kDigits[byte & 0x0f];
    } else {
      target += c;
    }
  }
  return target;
}

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

// "name:" before any '/', '?' or '#': the location names its own scheme.
bool HasScheme(std::string_view location) {
  auto colon = location.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  for (char c : location.substr(0, colon))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
          c == '-' || c == '.'))
      return false;
  return true;
}

}  // namespace

std::string Url::Origin() const {
  return scheme + "://" + host + ":" + std::to_string(port);
}

std::optional<Url> ParseUrl(std::string_view text) {
  Url url;
  auto schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  for (char c : text.substr(0, schemeEnd))
    url.scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (url.scheme == "http") {
    url.port = 80;
  } else if (url.scheme == "https") {
    url.port = 443;
  } else {
    return std::nullopt;
  }
  auto rest = text.substr(schemeEnd + 3);
  auto authorityEnd = rest.find_first_of("/?#");
  auto authority = rest.substr(0, authorityEnd);
  auto remainder =
      authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);

  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with('[')) {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // The brackets stay part of the host, so Origin() can append ":port" without mixing it up with
    // the address's own colons.
    host = authority.substr(0, close + 1);
    auto after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      port = after.substr(1);
    }
    for (char c : host.substr(1, host.size() - 2))
      if (!(c == ':' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
            (c >= 'A' && c <= 'F')))
        return std::nullopt;
  } else {
    auto colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
    }
    // '@' is no host character, which is what refuses "user@host".
    for (char c : host)
      if (!IsHostCharacter(c)) return std::nullopt;
  }
  if (host.empty() || host == "[]") return std::nullopt;
  url.host = host;
  if (!port.empty()) {
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), url.port);
    // The number must use up the whole text: "80a", "0" and "70000" are all refused.
    if (error != std::errc() || end != port.data() + port.size() || url.port < 1 ||
        url.port > 65535)
      return std::nullopt;
  }

  remainder = remainder.substr(0, remainder.find('#'));
  auto target = EncodeTarget(remainder);
  if (!target) return std::nullopt;
  url.target = target->empty() || (*target)[0] != '/' ? "/" + *target : *target;
  return url;
}

std::optional<Url> ResolveLocation(const Url& base, std::string_view location) {
  if (HasScheme(location)) return ParseUrl(location);
  if (location.starts_with("//")) return ParseUrl(base.scheme + ":" + std::string(location));
  std::string origin = base.Origin();
  if (location.starts_with('/')) return ParseUrl(origin + std::string(location));
  // Relative to the folder of the current path.
  auto path = base.target.substr(0, base.target.find('?'));
  // The query is cut first because it may hold slashes itself: "/a/b?p=/q" with location "c" gives
  // "/a/c".
  return ParseUrl(origin + path.substr(0, path.rfind('/') + 1) + std::string(location));
}

}  // namespace tales::net
