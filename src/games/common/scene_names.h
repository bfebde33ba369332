#pragma once
// Scenes the games load by name.

namespace tales {

// Where the maze game leads when it is left, "MainScene": in this build, the main menu, which
// the application's own table (shell/scene_names.h) names too.
inline constexpr const char* kMainScene = "MainMenuScene";

}  // namespace tales
