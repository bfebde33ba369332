#pragma once
// Runs an outside tool of the packer to its end: an argument vector, never a shell, its first
// item looked up on PATH.

#include <optional>
#include <string>
#include <vector>

namespace tales::app {

struct ChildOutcome {
  std::optional<std::string> notStarted;  // why it could not be started
  int exitCode = -1;                      // -1 when it did not exit normally
  std::string errorOutput;                // the start of what it wrote to its standard error
};

// Its standard input and output are /dev/null.
ChildOutcome RunChild(const std::vector<std::string>& argv);

}  // namespace tales::app
