// Save files (MS-NRBF): a record, or a DataError naming the byte at fault; a record read back
// writes and reads again as the same record.
#include <cstdlib>

#include "base/errors.h"
#include "fuzz_input.h"
#include "shell/save_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tales::SaveRecord record;
  try {
    record = tales::DecodeSaveRecord(tales::fuzz::Text(data, size));
  } catch (const tales::DataError&) {
    return 0;
  }
  if (!(tales::DecodeSaveRecord(tales::EncodeSaveRecord(record)) == record)) std::abort();
  return 0;
}
