#include "services/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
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

void CreateFolders(const Folders& folders) {
  for (const auto* folder : {&folders.data, &folders.config, &folders.cache})
    CreateFolder(*folder);
}

}  // namespace tales
