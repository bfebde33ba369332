/*
 * Walks a content folder and gives each file a kind, so that callers know which check it needs.
 * The top level is sorted into settings, other files and misplaced items; then come the
 * application's own scenes, and then books, bundles and packages, which share one walk. Misplaced
 * items and wrong scene counts are added to the problems while the listing goes on. Folders are
 * read in sorted order, which keeps that part of the result the same from run to run.
 */
#include "app/content_files.h"

#include <algorithm>
#include <set>

#include "app/build_scenes.h"
#include "base/errors.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBundleList = "bundle.json";
constexpr const char* kPackageList = "package.json";

// Extensions of files that are expected beside scenes; they are compared in lower case, with the
// dot.
const std::set<std::string> kIgnoredExtensions = {".png", ".jpg", ".jpeg", ".svg", ".wav",
                                                  ".ogg", ".mp3", ".ttf",  ".otf", ".txt"};

bool Ignored(const fs::path& file) {
  std::string extension = file.extension().string();
  // Lets "Sun.PNG" match ".png". The unsigned char parameter keeps tolower defined for bytes above
  // 127.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return kIgnoredExtensions.count(extension) > 0;
}

// For files with no role of their own: known extensions are ignored, and the rest are marked
// Unknown. The scene entry stays empty.
ContentFile Other(const fs::path& file) {
  return {Ignored(file) ? ContentFileKind::Ignored : ContentFileKind::Unknown, file, {}};
}

// The order of directory_iterator is unspecified, hence the sort. It throws when the folder cannot
// be opened, so callers pass one that exists.
std::vector<fs::path> Sorted(const fs::path& folder) {
  std::vector<fs::path> items;
  for (const auto& item : fs::directory_iterator(folder))
    items.push_back(item.path());
  std::sort(items.begin(), items.end());
  return items;
}

// One book, bundle or package folder: its scenes at the top, its lists, and the files they use.
void ListBook(const fs::path& book, const std::string& pathPrefix, bool oneScene,
              std::vector<ContentFile>& files, std::vector<std::string>& problems) {
  int scenes = 0;
  for (const fs::path& item : Sorted(book)) {
    std::string name = item.filename().string();
    // Files in subfolders are listed at any depth but are never scenes: a ".json" down there
    // becomes Unknown and does not add to the count.
    if (fs::is_directory(item)) {
      std::vector<fs::path> inner;
      for (const auto& entry : fs::recursive_directory_iterator(item))
        if (entry.is_regular_file()) inner.push_back(entry.path());
      std::sort(inner.begin(), inner.end());
      for (const fs::path& file : inner)
        files.push_back(Other(file));
    } else if (name == kBundleList) {
      // Only a bundle names assets; packing leaves the list out of a book's scenes.
      files.push_back(
          {oneScene ? ContentFileKind::Unknown : ContentFileKind::BundleList, item, {}});
    } else if (name == kPackageList) {
      // The two list names are tested before the general ".json" case, or they would be counted as
      // scenes.
      files.push_back({ContentFileKind::PackageList, item, {}});
    } else if (item.extension() == ".json") {
      // With the prefix "Books/Fox/", the file "Page.json" gets the name "Page" and the path
      // "Books/Fox/Page".
      std::string stem = item.stem().string();
      files.push_back({ContentFileKind::DeliveredScene, item, {stem, pathPrefix + stem, item}});
      ++scenes;
    } else {
      files.push_back(Other(item));
    }
  }
  // Books and packages need exactly one scene, so 0 and 2 are both problems; a bundle may have any
  // number.
  if (oneScene && scenes != 1)
    problems.push_back(book.string() + ": expected one scene file (*.json) at the top, found " +
                       std::to_string(scenes));
}

void ListBooks(const fs::path& folder, const std::string& pathPrefix, bool oneScene,
               std::vector<ContentFile>& files, std::vector<std::string>& problems) {
  // These folders are optional: one that is absent adds neither files nor a problem.
  if (!fs::exists(folder)) return;
  if (!fs::is_directory(folder)) {
    problems.push_back(folder.string() + ": not a folder");
    return;
  }
  for (const fs::path& item : Sorted(folder)) {
    // is_directory follows links, so a link to a folder would pass without the second test.
    if (!fs::is_directory(item) || fs::is_symlink(item)) {
      problems.push_back(item.string() + ": expected only folders here, one per book");
      continue;
    }
    ListBook(item, pathPrefix + item.filename().string() + "/", oneScene, files, problems);
  }
}

}  // namespace

// One known part is enough, and it is tested for existence, not for being a file or a folder.
bool IsContentFolder(const fs::path& folder) {
  for (const char* part : {"settings.json", "scenes", "books", "bundles", "packages"})
    if (fs::exists(folder / part)) return true;
  return false;
}

std::vector<ContentFile> ListContentFiles(const fs::path& folder,
                                          std::vector<std::string>& problems) {
  std::vector<ContentFile> files;
  const std::set<std::string> parts = {"scenes", "books", "bundles", "packages"};
  for (const fs::path& item : Sorted(folder)) {
    std::string name = item.filename().string();
    // A "settings.json" that is a folder falls through to the last case and becomes a problem. The
    // four known folders match no case here, since they are walked below.
    if (name == "settings.json" && fs::is_regular_file(item))
      files.push_back({ContentFileKind::Settings, item, {}});
    else if (parts.count(name) == 0 && fs::is_regular_file(item))
      files.push_back(Other(item));
    else if (parts.count(name) == 0)
      problems.push_back(item.string() + ": not a part of a content folder (settings.json, " +
                         "scenes/, books/, bundles/, packages/)");
  }
  try {
    for (SceneEntry& scene : FindBuildScenes(folder / "scenes")) {
      // Copied out because the scene, with its own file path, is moved into the same entry.
      fs::path file = scene.file;
      files.push_back({ContentFileKind::OwnScene, file, std::move(scene)});
    }
  } catch (const DataError& e) {
    // Two scenes of one name make FindBuildScenes throw, so no own scene is listed, but the rest
    // of the folder still is.
    problems.push_back((folder / "scenes").string() + ": " + e.what());
  }
  // Picks up what FindBuildScenes passes over. The folder test is needed because the iterator
  // throws when "scenes" is absent.
  if (fs::is_directory(folder / "scenes"))
    for (const auto& entry : fs::recursive_directory_iterator(folder / "scenes"))
      if (entry.is_regular_file() && entry.path().extension() != ".json")
        files.push_back(Other(entry.path()));
  // The prefixes are capitalised and the folders on disk are not, so a scene's path differs from
  // its place in the folder.
  ListBooks(folder / "books", "Books/", true, files, problems);
  ListBooks(folder / "bundles", "Bundles/", false, files, problems);
  ListBooks(folder / "packages", "Packages/", true, files, problems);
  return files;
}

}  // namespace tales::app
