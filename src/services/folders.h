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

// Creates the three folders; throws with the folder's name when one cannot be made.
void CreateFolders(const Folders& folders);

}  // namespace tales
