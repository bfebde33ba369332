/*
 * Builds the texts of errors, so that nested places and system reasons read the same everywhere.
 */
#include "base/errors.h"

namespace tales {

DataError DataError::Within(std::string_view place) const {
  return DataError(JoinPlace(place, what()));
}

std::string JoinPlace(std::string_view place, std::string_view inside) {
  // An empty `inside` is not nested, so the result then ends in ": ".
  const bool nested = !inside.empty() && (inside.front() == '.' || inside.front() == '[');
  std::string joined(place);
  if (!nested) joined += ": ";
  joined += inside;
  return joined;
}

// The generic category reads the number as an errno value.
Failure SystemFailure(const std::string& what, int error) {
  const std::error_code code(error, std::generic_category());
  return {what + ": " + code.message(), code};
}

}  // namespace tales
