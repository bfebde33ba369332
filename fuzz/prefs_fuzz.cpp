// The preference store's file: read, or set aside so the store starts empty.
#include <filesystem>

#include "fuzz_input.h"
#include "services/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  auto folder = tales::fuzz::ScratchFolder() / "config";
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  auto file = folder / "prefs.json";
  fs::rename(tales::fuzz::AsFile(data, size, "prefs.json"), file);
  tales::PreferenceStore store(file);
  store.GetString("currentLang", "ru");
  store.GetInt("isAcceptPlolicy", 0);
  return 0;
}
