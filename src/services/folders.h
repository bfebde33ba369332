#pragma once
// The application's folders: persistent data, configuration and the temporary cache.

#include <filesystem>
#include <optional>

namespace tales {

struct Folders {
  std::filesystem::path data;    // persistent data: save files, the analytics outbox
  std::filesystem::path config;  // the preference store, the user's settings
  std::filesystem::path cache;   // downloaded content, shared pictures
};

// The XDG folders of the user, or all three under one root (hermetic runs and tests).
// Throws when a default is needed and no home folder can be found.
Folders ResolveFolders(const std::optional<std::filesystem::path>& root);

// The folders in force; set once at start-up. Tests set their own. Setting creates the three
// folders (throwing with the folder's name when one cannot be made); reading before anything
// was set throws.
const Folders& AppFolders();
void SetAppFolders(Folders folders);

}  // namespace tales
