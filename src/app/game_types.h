#pragma once
// Registers the types of every game on the build's list of games (src/CMakeLists.txt); the build
// writes its definition from that list.

namespace tales::app {

void RegisterGameTypes();

}  // namespace tales::app
