#pragma once
// `tales new-book KEY`: a working one-page tale in the content folder's books/KEY/ and its entry
// on the tale shelf of the main menu, for an author to build on.

#include <iosfwd>
#include <string>
#include <vector>

namespace tales::app {

// The main menu scene, relative to the content folder, whose catalogue the book joins.
inline constexpr const char* kMainMenuScene = "scenes/Scenes/MainMenu/MainMenuScene.json";

int RunNewBook(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace tales::app
