#pragma once
// Real time since the application started, read from a clock. An engine given one in its
// services reads it as each frame begins; an engine without one counts the real seconds of the
// frames it is stepped, so tests and headless runs stay exact.

#include <functional>

namespace tales {

struct RealClock {
  std::function<double()> secondsSinceStart;
};

}  // namespace tales
