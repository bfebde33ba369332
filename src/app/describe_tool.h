#pragma once
// `tales describe`: every registered component, command and record type with its help, its
// authoring facts (menu entry, button colour, a fresh command's summary, whether it is hidden from
// the component menu), its fields with their defaults and tooltips, and the methods that can be
// called by name. `--json` prints the same as one JSON document {"types": [...]} for tools.

#include <iosfwd>
#include <string>
#include <vector>

namespace tales::app {

int RunDescribe(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace tales::app
