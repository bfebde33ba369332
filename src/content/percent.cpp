/*
 * Both functions scale the fraction and leave the rounding to FormatNumber; neither clamps, so 1.2
 * would read "120%".
 */
#include "content/percent.h"

#include "services/system.h"

namespace tales {

std::string OneDecimalPercent(float fraction) {
  float percent = fraction * 100.0f;
  return FormatNumber(static_cast<double>(percent), 1) + "%";
}

std::string WholePercent(float fraction) {
  float percent = fraction * 100.0f;
  return FormatNumber(static_cast<double>(percent), 0) + "%";
}

}  // namespace tales
