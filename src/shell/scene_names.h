#pragma once
// Scenes the application loads by name.

namespace tales {

// Brought up by the loading scene, and the way back from every tale.
inline constexpr const char* kMainMenuScene = "MainMenuScene";
// Where the exit window of a tale leads.
inline constexpr const char* kLoadIntroScene = "LoadIntro";
// Where the asset-bundle asset loader leads.
inline constexpr const char* kIntroScene = "Intro";
// The maze game leaves for "MainScene", the main menu in this build: games/common/scene_names.h.

}  // namespace tales
