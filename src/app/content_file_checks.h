#pragma once
// Checks of the content folder's files that are not scenes.

#include <filesystem>

#include "app/validation.h"

namespace tales::app {

// The shipped settings: a JSON object whose known keys hold values of their type. Keys the
// application does not read are warnings: other versions may read them.
void CheckSettingsFile(const std::filesystem::path& file, ValidationReport& report);

// A bundle's named assets, {"assets": {"Sun": {"sprite": {...}}, "Song": {"sound": "a.wav"}}},
// with every file inside the bundle's folder and present.
void CheckBundleList(const std::filesystem::path& file, ValidationReport& report);

}  // namespace tales::app
