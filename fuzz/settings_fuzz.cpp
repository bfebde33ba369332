// The settings file, shipped or the user's own: read, or refused with a DataError.
#include "base/errors.h"
#include "fuzz_input.h"
#include "services/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = tales::fuzz::AsFile(data, size, "settings.json");
  try {
    tales::Settings settings = tales::LoadSettings(file);
    settings.FirstScene();
    settings.SortingLayers();
    settings.DesignResolution();
    settings.AnalyticsEndpoint();
  } catch (const tales::DataError&) {
  }
  return 0;
}
