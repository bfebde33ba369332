/*
 * Reports the sprites, sounds and videos of a parsed scene whose files are not on disk. A video
 * may be absent when packing can make it from a lesson list beside it.
 */
#include "app/asset_files_check.h"

#include <filesystem>

#include "app/pack_lessons.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;

// An empty path means that the asset names no file, so it is not missing. The error code keeps the
// test from throwing; a file that cannot be examined counts as missing.
bool Missing(const fs::path& file) {
  std::error_code error;
  return !file.empty() && !fs::is_regular_file(file, error);
}

// A lesson's video is made from its list of steps when the folder is packed.
bool MadeByPacking(const ParsedScene& scene, const fs::path& video) {
  // For "intro.mp4" the list is "intro.json" in the same folder.
  fs::path list = video;
  list.replace_extension(".json");
  return IsLessonList(scene.entry.file.parent_path(), list) && !Missing(list);
}

template <class Asset>
std::string FileProblem(const ParsedScene& scene, const char* kind, const std::string& name,
                        const Asset& asset) {
  return scene.Place() + ": " + kind + " '" + name + "': file " +
         asset.file.lexically_relative(scene.entry.file.parent_path()).string() + " does not exist";
}

}  // namespace

void CheckAssetFiles(const ParsedScene& scene, ValidationReport& report) {
  for (const auto& [name, sprite] : scene.document.sprites) {
    if (!Missing(sprite->file)) continue;
    // A sprite that names a drawing gets a message about the drawing, since that is what the
    // scene's writer wrote.
    if (sprite->drawing.empty())
      report.Problem(FileProblem(scene, "sprite", name, *sprite));
    else
      report.Problem(scene.Place() + ": sprite '" + name + "': drawing " + sprite->drawing +
                     " is not among the drawings of " + kDrawingsFolder);
  }
  for (const auto& [name, sound] : scene.document.sounds)
    if (Missing(sound->file)) report.Problem(FileProblem(scene, "sound", name, *sound));
  for (const auto& [name, video] : scene.document.videos)
    if (Missing(video->file) && !MadeByPacking(scene, video->file))
      report.Problem(FileProblem(scene, "video", name, *video));
}

}  // namespace tales::app
