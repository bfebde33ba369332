#pragma once
// Shared by the content services: the scenes a downloaded bundle or package lists in its
// manifest, [{"name": "Teremok", "path": "Books/Teremok/Teremok", "file": "Teremok.json"}],
// and reading a manifest file with a bound on its size.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene.h"

namespace tales::content {

inline constexpr std::size_t kMaxListedScenes = 1000;
inline constexpr std::uint64_t kMaxManifestBytes = 1 << 20;

// Every file must lie inside `folder` and exist; else DataError names the place.
std::vector<SceneEntry> ReadSceneList(const nlohmann::json& list,
                                      const std::filesystem::path& folder);

// A JSON object of format 1 from `file`; else DataError says why, calling the file `name`.
nlohmann::json ReadManifest(const std::filesystem::path& file, const std::string& name);

}  // namespace tales::content
