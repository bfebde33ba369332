#pragma once
// What a run that was killed leaves behind: work done in a process that then ends at once,
// without cleaning up after itself.

#include <sys/types.h>

#include <functional>

namespace tales::testing {

// Runs WORK in a forked child that then ends without running any destructor, and waits for it.
// The child's process id, which no process holds any more. Throws when WORK failed.
pid_t RunInAProcessThatEnds(const std::function<void()>& work);

}  // namespace tales::testing
