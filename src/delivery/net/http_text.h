#pragma once
// Pieces of HTTP's field syntax (RFC 9110 section 5.6) shared by the request and range parsers.

#include <string_view>
#include <vector>

namespace tales::net {

// Without the spaces and tabs around it.
std::string_view TrimSpaces(std::string_view text);

// Equal letter for letter, ASCII letters compared without case, as names and tokens are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The elements of a comma-separated list, trimmed; empty elements are dropped, as a list may
// hold them.
std::vector<std::string_view> ListElements(std::string_view list);

}  // namespace tales::net
