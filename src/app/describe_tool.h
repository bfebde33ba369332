#pragma once
// `tales describe`: every registered component, command and record type with its fields and
// the methods that can be called by name.

#include <iosfwd>
#include <string>
#include <vector>

namespace tales::app {

int RunDescribe(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace tales::app
