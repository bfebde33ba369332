// Scene files, as a downloaded book brings them: built and checked, or refused with a
// SceneError naming the file, object and field.
#include "app/validate_tool.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = tales::fuzz::AsFile(data, size, "Fuzz.json");
  tales::app::ValidateSceneFiles({{"Fuzz", "Books/Fuzz/Fuzz", file}});
  return 0;
}
