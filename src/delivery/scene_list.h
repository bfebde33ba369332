#pragma once
// Shared by the content services: the scenes a downloaded bundle or package lists in its
// manifest, [{"name": "Teremok", "path": "Books/Teremok/Teremok", "file": "Teremok.json"}],
// and reading a manifest file with a bound on its size.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene.h"

namespace tales::content {

inline constexpr std::size_t kMaxListedScenes = 1000;
inline constexpr std::uint64_t kMaxManifestBytes = 1 << 20;

// Every file must lie inside `folder` and exist. Empty, with *error naming the place, otherwise.
std::optional<std::vector<SceneEntry>> ReadSceneList(const nlohmann::json& list,
                                                     const std::filesystem::path& folder,
                                                     std::string* error);

// A JSON object of format 1 from `file`; empty, with *error set (calling the file `name`),
// otherwise.
std::optional<nlohmann::json> ReadManifest(const std::filesystem::path& file,
                                           const std::string& name, std::string* error);

}  // namespace tales::content
