// The content server's package list ("packages/index.json") as the patcher walks it: read as a
// manifest, then every package's listing entry read as the download it names.
#include <cstdint>

#include "base/errors.h"
#include "delivery/net/remote_file.h"
#include "delivery/scene_list.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = tales::fuzz::AsFile(data, size, "index.json");
  try {
    auto index = tales::content::ReadManifest(file, "index.json");
    auto packages = index.find("packages");
    if (packages == index.end() || !packages->is_object()) return 0;
    for (const auto& [name, entry] : packages->items()) {
      try {
        (void)tales::net::ReadRemoteFile(entry);
      } catch (const tales::DataError&) {
      }
    }
  } catch (const tales::DataError&) {
  }
  return 0;
}
