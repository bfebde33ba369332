#pragma once
// The open scenes as stable text: one line per object, indented by depth, with its active flag
// and what its components show (texts, sprites).

#include <string>

namespace tales {
class Engine;
}

namespace tales::app {

std::string DumpScenes(const Engine& engine);

}  // namespace tales::app
