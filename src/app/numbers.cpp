/*
 * Turns text into range-checked numbers and back, without regard to the locale.
 */
#include "app/numbers.h"

#include <charconv>
#include <cmath>

namespace tales::app {

std::optional<double> ReadNumber(std::string_view text, double least, double most) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  // "12abc" fails because reading stops before the end. NaN would pass both range comparisons,
  // hence the finiteness test.
  if (error != std::errc() || ptr != end || !std::isfinite(value) || value < least || value > most)
    return std::nullopt;
  return value;
}

std::string ShowNumber(double value) {
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

}  // namespace tales::app
