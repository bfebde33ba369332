#pragma once
// How long a test waits for an event it expects before it calls it lost. Waits end on the event
// itself; this only stops one that would never end, long after a loaded two-core machine would
// have seen it, and within the test runner's own limit of 300 s a test.

#include <chrono>

namespace tales::testing {

inline constexpr std::chrono::seconds kHangGuard{240};

}  // namespace tales::testing
