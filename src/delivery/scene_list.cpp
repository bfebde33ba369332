/*
 * Turns a manifest on disk into checked data for the content services. ReadManifest checks the
 * size, the syntax and the format number; ReadSceneList then checks the list it is given against
 * the folder the files lie in. Both throw DataError at the first problem, so a caller gets a
 * complete result or none.
 */
#include "delivery/scene_list.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "base/errors.h"
#include "base/json_depth.h"
#include "delivery/net/zip_archive.h"

namespace tales::content {
namespace {

// A missing key, a value that is not a string and an empty string all give nullopt, so the caller
// needs one test.
std::optional<std::string> Text(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::vector<SceneEntry> ReadSceneList(const nlohmann::json& list,
                                      const std::filesystem::path& folder) {
  if (!list.is_array() || list.size() > kMaxListedScenes)
    throw DataError("scenes: expected a list of at most " + std::to_string(kMaxListedScenes));
  std::vector<SceneEntry> scenes;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string where = "scenes[" + std::to_string(i) + "]";
    const auto& item = list[i];
    auto name = item.is_object() ? Text(item, "name") : std::nullopt;
    auto path = item.is_object() ? Text(item, "path") : std::nullopt;
    auto file = item.is_object() ? Text(item, "file") : std::nullopt;
    if (!name || !path || !file)
      throw DataError(where + ": expected {\"name\", \"path\", \"file\"}");
    std::error_code missing;
    // The name is checked before the join because an absolute path on the right of / would replace
    // `folder`. With the error code, a missing file gives false rather than a filesystem
    // exception.
    if (!net::IsSafeEntryName(*file) || !std::filesystem::is_regular_file(folder / *file, missing))
      throw DataError(where + ".file: not a file inside the folder");
    scenes.push_back({*name, *path, folder / *file});
  }
  return scenes;
}

nlohmann::json ReadManifest(const std::filesystem::path& file, const std::string& name) {
  std::error_code sizeError;
  auto size = std::filesystem::file_size(file, sizeError);
  if (sizeError) throw DataError("no " + name);
  // Checked before reading, so an oversized file is not loaded into memory.
  if (size > kMaxManifestBytes) throw DataError(name + " is too large");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The false turns parse exceptions off: broken JSON comes back as a discarded value, tested
  // next.
  auto manifest = nlohmann::json::parse(text.str(), JsonDepthLimit(name), false);
  if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("format") ||
      manifest["format"] != 1)
    throw DataError(name + " is not a JSON object of format 1");
  return manifest;
}

}  // namespace tales::content
