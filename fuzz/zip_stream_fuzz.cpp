// Archives unpacked while they download: fed in pieces of changing sizes, then checked against
// the directory of the whole file and put in place, or discarded; nothing lands outside the
// destination's folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stop_token>
#include <string_view>

#include "delivery/net/zip_archive.h"
#include "delivery/net/zip_stream_unpack.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using namespace tales::net;
  const fs::path root = tales::fuzz::ScratchFolder() / "download";
  std::error_code full;
  if (fs::create_directories(root, full); full) return 0;  // a full disk is not the archive's fault
  auto file = tales::fuzz::AsFile(data, size, "book.zip");
  const ZipLimits limits{.maxEntries = 64, .maxEntrySize = 1 << 20, .maxTotalSize = 4 << 20};
  {
    ZipStreamUnpack stream(root / "book", limits, 4 << 20);
    // Piece sizes from the bytes themselves, so the fuzzer explores where the pieces break.
    std::string_view rest = tales::fuzz::Text(data, size);
    std::uint32_t state = static_cast<std::uint32_t>(size) * 2654435761u;
    while (!rest.empty()) {
      state = state * 1103515245u + 12345u + static_cast<unsigned char>(rest.front());
      std::size_t piece = std::min<std::size_t>(rest.size(), 1 + (state >> 16) % 700);
      stream.Feed(rest.substr(0, piece));
      rest.remove_prefix(piece);
    }
    auto reader = ZipReader::Open(file, limits);
    if (reader && stream.Unpacked((*reader)->entries()))
      (void)stream.Place(std::stop_token{});
    else
      stream.Discard();
  }
  for (const auto& item : fs::directory_iterator(root))
    if (item.path().filename() != "book") std::abort();
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
