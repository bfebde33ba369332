// The scene lists inside bundles and packages: read, or refused with a DataError; every scene
// they name lies inside the bundle's folder.
#include <cstdlib>

#include "base/errors.h"
#include "delivery/scene_list.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = tales::fuzz::AsFile(data, size, "bundle.json");
  try {
    auto manifest = tales::content::ReadManifest(file, "bundle.json");
    if (auto scenes = manifest.find("scenes"); scenes != manifest.end())
      for (const auto& scene : tales::content::ReadSceneList(*scenes, file.parent_path()))
        if (scene.file.lexically_relative(file.parent_path()).string().starts_with(".."))
          std::abort();
  } catch (const tales::DataError&) {
  }
  return 0;
}
