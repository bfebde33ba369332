#pragma once
// Vetting of effect fields as scene data gives them: a value the effect cannot use stops the load
// with the field's name in the message.

#include <sstream>
#include <string>

#include "base/errors.h"
#include "effects/ranges.h"

namespace tales::checks {

inline std::string Shown(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

inline void AtLeastZero(float value) {
  if (value < 0) throw DataError("must not be negative, not " + Shown(value));
}

inline void AboveZero(float value) {
  if (!(value > 0)) throw DataError("must be above 0, not " + Shown(value));
}

inline void AtLeastZeroRange(const FloatRange& range) {
  if (range.min < 0 || range.max < 0)
    throw DataError("must not be negative, not " + Shown(range.min) + " to " + Shown(range.max));
}

inline void AboveZeroRange(const FloatRange& range) {
  if (!(range.min > 0) || !(range.max > 0))
    throw DataError("must be above 0, not " + Shown(range.min) + " to " + Shown(range.max));
}

}  // namespace tales::checks
