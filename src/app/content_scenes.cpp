/*
 * Finds the scenes of a content folder in its source form. FindContentScenes walks the three
 * delivered folders, lets IsPlainName decide which subfolders count, and takes the files
 * SceneFiles gives for each. No file is opened: a scene is known by its name and place alone.
 */
#include "app/content_scenes.h"

#include <algorithm>

namespace tales::app {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestName = 64;

}  // namespace

bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > kLongestName || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

std::vector<fs::path> SceneFiles(const fs::path& folder) {
  std::vector<fs::path> scenes;
  for (const auto& item : fs::directory_iterator(folder)) {
    auto name = item.path().filename().string();
    if (item.is_regular_file() && item.path().extension() == ".json" && name != kBundleList &&
        name != kPackageList)
      scenes.push_back(item.path());
  }
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

std::vector<SceneEntry> FindContentScenes(const fs::path& contentDir) {
  std::vector<SceneEntry> scenes;
  for (const auto& [folder, prefix] :
       {std::pair{"books", "Books/"}, {"bundles", "Bundles/"}, {"packages", "Packages/"}}) {
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, so a content folder may lack any of the three.
    std::error_code missing;
    for (const auto& item : fs::directory_iterator(contentDir / folder, missing)) {
      const std::string name = item.path().filename().string();
      // is_directory follows links, so a link to a folder has to be turned away by its own test.
      if (item.is_symlink() || !item.is_directory() || !IsPlainName(name)) continue;
      for (const fs::path& file : SceneFiles(item.path()))
        scenes.push_back({file.stem().string(), prefix + name + "/" + file.stem().string(), file});
    }
  }
  std::sort(scenes.begin(), scenes.end(),
            [](const SceneEntry& a, const SceneEntry& b) { return a.path < b.path; });
  return scenes;
}

}  // namespace tales::app
