#pragma once
// `tales validate DIR`: checks a content folder file by file as what each file is (settings,
// scenes, bundle lists; see content_files.h), or every scene file under a folder of scenes,
// without running anything. One line per problem and per warning, then a count; non-zero when
// there is a problem.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/validation.h"
#include "engine/scene.h"

namespace tales::app {

// A content folder, or a folder of scene files (those of a book when its parent is books/,
// bundles/ or packages/).
ValidationReport ValidateFolder(const std::filesystem::path& folder);

// The problems of ValidateFolder, each naming the file and, where there is one, the object.
std::vector<std::string> ValidateScenes(const std::filesystem::path& folder);

// Scene files wherever they lie, delivered ones (books, bundles, packages) or the
// application's own; every problem and warning of each goes to `report`.
void ValidateSceneFiles(const std::vector<SceneEntry>& scenes, bool delivered,
                        ValidationReport& report);
// The problems of delivered scenes.
std::vector<std::string> ValidateSceneFiles(const std::vector<SceneEntry>& scenes);

int RunValidate(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace tales::app
