#include "delivery/scene_list.h"

#include <fstream>
#include <sstream>

#include "delivery/net/zip_archive.h"

namespace tales::content {
namespace {

std::optional<std::string> Text(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::optional<std::vector<SceneEntry>> ReadSceneList(const nlohmann::json& list,
                                                     const std::filesystem::path& folder,
                                                     std::string* error) {
  if (!list.is_array() || list.size() > kMaxListedScenes) {
    *error = "scenes: expected a list of at most " + std::to_string(kMaxListedScenes);
    return std::nullopt;
  }
  std::vector<SceneEntry> scenes;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string where = "scenes[" + std::to_string(i) + "]";
    const auto& item = list[i];
    auto name = item.is_object() ? Text(item, "name") : std::nullopt;
    auto path = item.is_object() ? Text(item, "path") : std::nullopt;
    auto file = item.is_object() ? Text(item, "file") : std::nullopt;
    if (!name || !path || !file) {
      *error = where + ": expected {\"name\", \"path\", \"file\"}";
      return std::nullopt;
    }
    std::error_code missing;
    if (!net::IsSafeEntryName(*file) ||
        !std::filesystem::is_regular_file(folder / *file, missing)) {
      *error = where + ".file: not a file inside the folder";
      return std::nullopt;
    }
    scenes.push_back({*name, *path, folder / *file});
  }
  return scenes;
}

std::optional<nlohmann::json> ReadManifest(const std::filesystem::path& file,
                                           const std::string& name, std::string* error) {
  std::error_code sizeError;
  auto size = std::filesystem::file_size(file, sizeError);
  if (sizeError) {
    *error = "no " + name;
    return std::nullopt;
  }
  if (size > kMaxManifestBytes) {
    *error = name + " is too large";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto manifest = nlohmann::json::parse(text.str(), nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("format") ||
      manifest["format"] != 1) {
    *error = name + " is not a JSON object of format 1";
    return std::nullopt;
  }
  return manifest;
}

}  // namespace tales::content
