#pragma once
// Addresses of content servers: http and https URLs split into what a client connects to.

#include <optional>
#include <string>
#include <string_view>

namespace tales::net {

struct Url {
  std::string scheme;  // "http" or "https"
  std::string host;    // a name, an IPv4 address, or an IPv6 address in brackets
  int port = 0;        // the scheme's port when the URL names none
  std::string target;  // path and query, always starting with "/"; spaces and non-ASCII encoded

  // "scheme://host:port", what a client is made from.
  std::string Origin() const;
  std::string ToString() const { return Origin() + target; }
};

// Empty for anything but a well-formed http or https URL without user information.
std::optional<Url> ParseUrl(std::string_view text);

// The address a redirect's Location header points to, seen from the address that sent it.
std::optional<Url> ResolveLocation(const Url& base, std::string_view location);

}  // namespace tales::net
