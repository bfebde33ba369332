// Headless scripts: any text either parses or fails with a ScriptError naming its line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tales::app::Script::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                              "fuzz.txt");
  } catch (const tales::app::ScriptError&) {
  }
  return 0;
}
