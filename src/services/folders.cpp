/*
 * Works out where the application keeps its data, configuration and cache, and where the user's
 * pictures go, from environment variables, a settings file and the home folder. A source with an
 * unusable value is passed over in favour of the next one. Resolving only computes paths; the
 * application's folders are made by a separate call to CreateFolders.
 */
#include "services/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace tales {
namespace {

constexpr const char* kApplicationFolder = "tales";

Result<std::filesystem::path> HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home);
  // Without HOME (a service, a stripped environment) the password database still knows it.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no size, and 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A return of 0 with no entry found means the user is unknown. The entry's strings live in the
  // buffer, so the path is copied out before the buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0')
    return std::filesystem::path(found->pw_dir);
  return Failure{"cannot find the home folder: HOME is not set"};
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are ignored,
// as the base directory rules say), otherwise the default under the home folder.
Result<std::filesystem::path> BaseFolder(const char* variable, const char* defaultUnderHome) {
  if (const char* value = std::getenv(variable); value != nullptr) {
    std::filesystem::path path(value);
    if (path.is_absolute()) return path / kApplicationFolder;
  }
  // Looked up only here, so an absolute variable works even where no home folder can be found.
  Result<std::filesystem::path> home = HomeFolder();
  if (!home) return home;
  return *home / defaultUnderHome / kApplicationFolder;
}

// A value of user-dirs.dirs: a quoted "$HOME/..." or absolute path; none for anything else.
std::optional<std::filesystem::path> UserDirValue(std::string value,
                                                  const std::filesystem::path& home) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  value = value.substr(1, value.size() - 2);
  // Escapes and command substitution are not interpreted; a value holding them is refused.
  if (value.find_first_of("\\`") != std::string::npos) return std::nullopt;
  if (value == "$HOME") return home;
  // With home /h, $HOME/Pics gives /h/Pics. $HOMES/Pics matches neither form and, still holding a
  // $, is refused below.
  if (value.rfind("$HOME/", 0) == 0) return home / value.substr(6);
  if (value.find('$') != std::string::npos) return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

Result<Folders> ResolveFolders(const std::optional<std::filesystem::path>& root) {
  // A given root is used as it is, and the environment is not consulted.
  if (root) return Folders{*root / "data", *root / "config", *root / "cache"};
  Result<std::filesystem::path> data = BaseFolder("XDG_DATA_HOME", ".local/share");
  Result<std::filesystem::path> config = BaseFolder("XDG_CONFIG_HOME", ".config");
  Result<std::filesystem::path> cache = BaseFolder("XDG_CACHE_HOME", ".cache");
  for (const auto* folder : {&data, &config, &cache})
    if (!*folder) return folder->failure();
  return Folders{*data, *config, *cache};
}

Result<std::filesystem::path> UserPicturesFolder() {
  Result<std::filesystem::path> knownHome = HomeFolder();
  if (!knownHome) return knownHome;
  const std::filesystem::path& home = *knownHome;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path configHome =
      config != nullptr && std::filesystem::path(config).is_absolute()
          ? std::filesystem::path(config)
          : home / ".config";
  std::ifstream dirs(configHome / "user-dirs.dirs");
  std::optional<std::filesystem::path> found;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  // The last matching line wins, as when a shell reads assignments. If that one is unusable, found
  // becomes empty again even after a good earlier line. A missing file gives no lines, and the
  // search goes on to the environment.
  for (std::string line; std::getline(dirs, line);)
    if (line.rfind(kKey, 0) == 0) found = UserDirValue(line.substr(kKey.size()), home);
  if (found) return *found;
  if (const char* value = std::getenv("XDG_PICTURES_DIR"); value != nullptr) {
    std::filesystem::path path(value);
    if (path.is_absolute()) return path;
  }
  return home / "Pictures";
}

Result<void> CreateFolders(const Folders& folders) {
  for (const auto* folder : {&folders.data, &folders.config, &folders.cache}) {
    std::error_code error;
    // A folder that already exists is no error. Folders made before a failure stay.
    std::filesystem::create_directories(*folder, error);
    if (error)
      return Failure{"cannot create the folder " + folder->string() + ": " + error.message(),
                     error};
  }
  return {};
}

}  // namespace tales
