// Downloaded archives: opened, read and unpacked into a folder of their own, or refused; no
// entry ever lands outside that folder.
#include <cstdlib>
#include <filesystem>

#include "delivery/net/zip_archive.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  // The raw input also serves as an entry name, reaching the name check even when the bytes are no
  // archive.
  tales::net::IsSafeEntryName(tales::fuzz::Text(data, size));
  auto file = tales::fuzz::AsFile(data, size, "input.zip");
  auto reader = tales::net::ZipReader::Open(file);
  if (!reader) return 0;
  for (const auto& entry : (*reader)->entries())
    if (!entry.folder) (void)(*reader)->Read(entry.name);
  fs::create_directories(tales::fuzz::ScratchFolder() / "unpacked");
  // Two known levels lie above the target, so an escape shows: "../x" would land beside "book" and
  // "../../x" beside "input.zip", and the two listings below abort on either.
  auto folder = tales::fuzz::ScratchFolder() / "unpacked" / "book";
  (void)(*reader)->ExtractAll(folder);
  for (const auto& item : fs::directory_iterator(tales::fuzz::ScratchFolder()))
    if (item.path().filename() != "input.zip" && item.path().filename() != "unpacked") std::abort();
  for (const auto& item : fs::directory_iterator(tales::fuzz::ScratchFolder() / "unpacked"))
    if (item.path().filename() != "book") std::abort();
  std::error_code ignored;
  // Removed so the next input unpacks into a fresh folder and leftovers cannot be mistaken for its
  // entries.
  fs::remove_all(tales::fuzz::ScratchFolder() / "unpacked", ignored);
  return 0;
}
