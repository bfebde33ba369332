#pragma once
// The application's folders: persistent data, configuration and the temporary cache.

#include <filesystem>
#include <optional>

#include "base/errors.h"

namespace tales {

struct Folders {
  std::filesystem::path data;    // persistent data: save files, the analytics outbox
  std::filesystem::path config;  // the preference store, the user's settings
  std::filesystem::path cache;   // downloaded content, shared pictures
};

// The XDG folders of the user, or all three under one root (hermetic runs and tests). Fails
// when a default is needed and no home folder can be found.
Result<Folders> ResolveFolders(const std::optional<std::filesystem::path>& root);

// The user's pictures folder: XDG_PICTURES_DIR of the user-dirs.dirs file in the XDG config
// folder (as xdg-user-dir reads it: "$HOME/..." or an absolute path), else that variable of the
// environment when it holds an absolute path, else ~/Pictures. Fails as ResolveFolders does.
Result<std::filesystem::path> UserPicturesFolder();

// Creates the three folders; the failure names the first that cannot be made.
Result<void> CreateFolders(const Folders& folders);

}  // namespace tales
