#pragma once
// The source form of a content folder as authors write it: books/<Key>/, bundles/<Name>/ and
// packages/<Name>/, each with its scene files at the top. The packer and the author's own runs
// read it the same way.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace tales::app {

// The lists the packer writes into a bundle's and a package's archive.
inline constexpr const char* kBundleList = "bundle.json";
inline constexpr const char* kPackageList = "package.json";

// Content keys and bundle names become file names and addresses as they stand: up to 64
// letters, digits, '-', '_' or '.', not starting with '.'.
bool IsPlainName(const std::string& name);

// The scene files (*.json) at the top of a book's folder, sorted; the packer's lists are not
// scenes.
std::vector<std::filesystem::path> SceneFiles(const std::filesystem::path& folder);

// Every scene of the content folder's books, bundles and packages, known by the path it has once
// packed ("Books/<Key>/<Name>", "Bundles/<Name>/<Scene>", "Packages/<Name>/<Scene>").
std::vector<SceneEntry> FindContentScenes(const std::filesystem::path& contentDir);

}  // namespace tales::app
