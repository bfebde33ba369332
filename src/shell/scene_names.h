#pragma once
// Scenes the application loads by name.

namespace tales {

// Brought up by the loading scene, and the way back from every tale.
inline constexpr const char* kMainMenuScene = "MainMenuScene";
// Where the exit window of a tale leads.
inline constexpr const char* kLoadIntroScene = "LoadIntro";
// Where the asset-bundle asset loader leads.
inline constexpr const char* kIntroScene = "Intro";
// Where the maze game leads when it is left, "MainScene": in this build, the main menu.
inline constexpr const char* kMainScene = kMainMenuScene;

}  // namespace tales
