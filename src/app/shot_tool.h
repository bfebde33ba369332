#pragma once
// `tales shot`: plays a headless run, then draws the screen off-screen and writes it as a PNG.

#include <iosfwd>
#include <string>
#include <vector>

namespace tales::app {

int RunShot(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace tales::app
