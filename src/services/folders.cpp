#include "services/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace tales {
namespace {

constexpr const char* kApplicationFolder = "tales";

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  // Without HOME (a service, a stripped environment) the password database still knows it.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0')
    return found->pw_dir;
  throw std::runtime_error("cannot find the home folder: HOME is not set");
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are ignored,
// as the base directory rules say), otherwise the default under the home folder.
std::filesystem::path BaseFolder(const char* variable, const char* defaultUnderHome) {
  if (const char* value = std::getenv(variable); value != nullptr) {
    std::filesystem::path path(value);
    if (path.is_absolute()) return path / kApplicationFolder;
  }
  return HomeFolder() / defaultUnderHome / kApplicationFolder;
}

// A value of user-dirs.dirs: a quoted "$HOME/..." or absolute path; none for anything else.
std::optional<std::filesystem::path> UserDirValue(std::string value,
                                                  const std::filesystem::path& home) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  value = value.substr(1, value.size() - 2);
  if (value.find_first_of("\\`") != std::string::npos) return std::nullopt;
  if (value == "$HOME") return home;
  if (value.rfind("$HOME/", 0) == 0) return home / value.substr(6);
  if (value.find('$') != std::string::npos) return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

void CreateFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    throw std::runtime_error("cannot create the folder " + folder.string() + ": " +
                             error.message());
}

}  // namespace

Folders ResolveFolders(const std::optional<std::filesystem::path>& root) {
  if (root) return {*root / "data", *root / "config", *root / "cache"};
  return {BaseFolder("XDG_DATA_HOME", ".local/share"), BaseFolder("XDG_CONFIG_HOME", ".config"),
          BaseFolder("XDG_CACHE_HOME", ".cache")};
}

std::filesystem::path UserPicturesFolder() {
  const std::filesystem::path home = HomeFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path configHome =
      config != nullptr && std::filesystem::path(config).is_absolute()
          ? std::filesystem::path(config)
          : home / ".config";
  std::ifstream dirs(configHome / "user-dirs.dirs");
  std::optional<std::filesystem::path> found;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  for (std::string line; std::getline(dirs, line);)
    if (line.rfind(kKey, 0) == 0) found = UserDirValue(line.substr(kKey.size()), home);
  if (found) return *found;
  if (const char* value = std::getenv("XDG_PICTURES_DIR"); value != nullptr) {
    std::filesystem::path path(value);
    if (path.is_absolute()) return path;
  }
  return home / "Pictures";
}

void CreateFolders(const Folders& folders) {
  for (const auto* folder : {&folders.data, &folders.config, &folders.cache})
    CreateFolder(*folder);
}

}  // namespace tales
