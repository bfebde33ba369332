#pragma once

namespace tales {

// Registers the maze game's components.
void RegisterMazeTypes();

}  // namespace tales
