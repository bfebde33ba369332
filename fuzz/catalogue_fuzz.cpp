// The content catalogue a server sends: read, or refused with a DataError.
#include "base/errors.h"
#include "delivery/content_catalog.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tales::addressables::ParseCatalogue(tales::fuzz::Text(data, size));
  } catch (const tales::DataError&) {
  }
  return 0;
}
