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

// The user's pictures folder: XDG_PICTURES_DIR of the user-dirs.dirs file in the XDG config
// folder (as xdg-user-dir reads it: "$HOME/..." or an absolute path), else that variable of the
// environment when it holds an absolute path, else ~/Pictures. Throws as ResolveFolders does.
std::filesystem::path UserPicturesFolder();

// Creates the three folders; throws with the folder's name when one cannot be made.
void CreateFolders(const Folders& folders);

}  // namespace tales
