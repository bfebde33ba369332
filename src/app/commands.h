#pragma once
// The subcommands of the `tales` executable.

#include <string>
#include <vector>

namespace tales::app {

int RunCommand(const std::vector<std::string>& words);

}  // namespace tales::app
