#pragma once
// Pieces of HTTP's field syntax (RFC 9110 section 5.6) shared by the request and range parsers.

#include <ctime>
#include <optional>
#include <string>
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

// A time in the IMF-fixdate form, in English whatever the locale.
std::string FormatHttpDate(std::time_t time);
// A date in any of the three forms a recipient must accept (RFC 9110 section 5.6.7); empty when
// it is none of them.
std::optional<std::time_t> ParseHttpDate(std::string_view text);

}  // namespace tales::net
