#pragma once
// A zip archive unpacked from its bytes as they arrive, into a fresh folder of our own beside the
// destination, so that a download and its unpack overlap. It unpacks what it can read entry by
// entry from the front (sizes in each entry's header, stored or deflated, no encryption) and
// quietly gives up on anything else, removing what it wrote: the archive on the disk is then
// unpacked the ordinary way, which gives every refusal its reason. Nothing it writes reaches the
// destination before the archive's own directory, read from the whole file, agrees with it.

#include <zlib.h>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "delivery/net/unique_fd.h"
#include "delivery/net/zip_archive.h"

namespace tales::net {

class ZipStreamUnpack {
 public:
  // `allowance` bounds the sizes the entries declare, in all.
  ZipStreamUnpack(std::filesystem::path folder, ZipLimits limits, std::uint64_t allowance);
  // Removes the fresh folder unless it took the destination's place.
  ~ZipStreamUnpack();
  ZipStreamUnpack(const ZipStreamUnpack&) = delete;
  ZipStreamUnpack& operator=(const ZipStreamUnpack&) = delete;

  // The archive's next bytes, in order, on one thread.
  void Feed(std::string_view bytes);
  // Any thread: gives up at the next piece.
  void Stop() { stopped_ = true; }

  // After the last Feed, with the entries the archive's directory lists: whether every one of
  // them, and nothing else, was unpacked whole, in the same order, with the same checksums.
  bool Unpacked(const std::vector<ZipEntry>& directory) const;
  // After Unpacked: syncs and puts the folder in place (see PlaceUnpackedFolder).
  Result<void> Place(const std::stop_token& stop);
  // Removes what was written, so the disk has room for an unpack the ordinary way.
  void Discard();

 private:
  enum class Stage { kHeader, kData, kDirectory, kGaveUp };

  // Takes as many header bytes as still missing; false until all have arrived.
  bool Gather(std::string_view& bytes, std::size_t size);
  void BeginEntry();
  void TakeData(std::string_view& bytes);
  bool WriteOut(const char* data, std::size_t size);
  void EndEntry();
  void GiveUp();

  std::filesystem::path folder_;
  ZipLimits limits_;
  std::uint64_t allowance_;
  std::atomic<bool> stopped_{false};

  Stage stage_ = Stage::kHeader;
  std::filesystem::path fresh_;  // once the first entry began
  UniqueFd freshFd_;
  std::string header_;  // of the entry being read, as far as it arrived
  std::uint64_t declared_ = 0;

  // The entry whose data is arriving.
  ZipEntry entry_;
  std::uint32_t recordedCrc_ = 0;
  bool deflated_ = false;
  std::uint64_t packedLeft_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t startedToDisk_ = 0;  // of written_
  bool ended_ = false;               // the deflate stream reached its end
  UniqueFd file_;
  z_stream inflater_{};
  bool inflaterReady_ = false;
  std::vector<char> out_;

  std::vector<ZipEntry> unpacked_;
};

}  // namespace tales::net
