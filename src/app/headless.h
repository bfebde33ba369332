#pragma once
// `tales run --headless`: steps frames without a window, plays a script and prints the debug
// log, and the scene tree at the end when asked.

#include <iosfwd>
#include <string>
#include <vector>

namespace tales::app {

int RunHeadless(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace tales::app
