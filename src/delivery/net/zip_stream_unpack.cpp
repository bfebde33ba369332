/*
 * Unpacks a zip archive front to back from pieces of any size, as a state machine. Feed collects
 * an entry's header across calls, BeginEntry checks it and opens the target, TakeData copies or
 * inflates the data through WriteOut, and EndEntry checks length and checksum before the next
 * header. Reaching the archive's directory ends the reading; a failure on the way leads to
 * Discard, after which Feed ignores its input. The caller then compares the result with the real
 * directory through Unpacked, and calls Place only when that holds.
 */
#include "delivery/net/zip_stream_unpack.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "delivery/net/disk_room.h"
#include "delivery/net/unpacked_folder.h"
#include "services/temporary_files.h"

namespace tales::net {
namespace {

constexpr std::uint32_t kEntrySignature = 0x04034b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::size_t kFixedHeader = 30;
constexpr std::uint16_t kEncrypted = 1;
constexpr std::uint16_t kSizesAfterData = 1 << 3;
constexpr std::uint32_t kSizeInExtra = 0xffffffff;  // a large archive's sizes are elsewhere
constexpr std::size_t kOutSize = std::size_t{256} << 10;
constexpr std::uint64_t kWritebackStep = std::uint64_t{8} << 20;

// Reads a little-endian number of up to 4 bytes, from the last byte down: 50 4b 03 04 gives
// 0x04034b50. The caller makes sure that at + width lies within the bytes.
std::uint32_t Little(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

ZipStreamUnpack::ZipStreamUnpack(std::filesystem::path folder, ZipLimits limits,
                                 std::uint64_t allowance)
    : folder_(std::move(folder)), limits_(limits), allowance_(allowance) {}

ZipStreamUnpack::~ZipStreamUnpack() {
  Discard();
}

// Can be called again at no cost: each resource is marked as gone once it is released. The
// descriptors are closed before the folder is removed. Callers must return at once afterwards,
// since the inflater and the file are no longer usable.
void ZipStreamUnpack::Discard() {
  if (inflaterReady_) inflateEnd(&inflater_);
  inflaterReady_ = false;
  file_.reset();
  freshFd_.reset();
  if (!fresh_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(fresh_, ignored);
    fresh_.clear();
  }
  stage_ = Stage::kGaveUp;
}

void ZipStreamUnpack::GiveUp() {
  Discard();
}

// Advances `bytes` past what it takes. With 10 header bytes held and a size of 30, it takes at
// most 20; with 30 or more held it takes nothing and returns true, which lets Feed ask again after
// a header was split between calls.
bool ZipStreamUnpack::Gather(std::string_view& bytes, std::size_t size) {
  const std::size_t piece = std::min(bytes.size(), size - std::min(size, header_.size()));
  header_.append(bytes.substr(0, piece));
  bytes.remove_prefix(piece);
  return header_.size() >= size;
}

void ZipStreamUnpack::Feed(std::string_view bytes) {
  while (!bytes.empty() && stage_ != Stage::kGaveUp && stage_ != Stage::kDirectory) {
    if (stopped_) return GiveUp();
    if (stage_ == Stage::kData) {
      TakeData(bytes);
      continue;
    }
    if (!Gather(bytes, kFixedHeader)) return;
    const std::uint32_t signature = Little(header_, 0, 4);
    if (signature == kDirectorySignature) {
      stage_ = Stage::kDirectory;
      return;
    }
    if (signature != kEntrySignature) return GiveUp();
    // The name and the extra field follow the fixed part, their lengths at offsets 26 and 28: a
    // 12-byte name and a 4-byte extra field make 46 bytes in all. Both must have arrived before
    // the data can start.
    const std::size_t whole = kFixedHeader + Little(header_, 26, 2) + Little(header_, 28, 2);
    if (!Gather(bytes, whole)) return;
    BeginEntry();
  }
}

void ZipStreamUnpack::BeginEntry() {
  const auto flags = Little(header_, 6, 2);
  const auto method = Little(header_, 8, 2);
  recordedCrc_ = Little(header_, 14, 4);
  const std::uint32_t packed = Little(header_, 18, 4);
  const std::uint32_t size = Little(header_, 22, 4);
  std::string name = header_.substr(kFixedHeader, Little(header_, 26, 2));
  header_.clear();
  // Without sizes in the header there is no telling where the data ends, so such entries are
  // turned down here, as are methods other than stored (0) and deflated (8). The name is checked
  // before it is joined to a path below.
  if ((flags & (kEncrypted | kSizesAfterData)) != 0 || (method != 0 && method != 8) ||
      packed == kSizeInExtra || size == kSizeInExtra || !IsSafeEntryName(name) ||
      unpacked_.size() >= limits_.maxEntries || size > limits_.maxEntrySize)
    return GiveUp();
  declared_ += size;
  if (declared_ > limits_.maxTotalSize || declared_ > allowance_) return GiveUp();
  if (fresh_.empty()) {
    auto parent = folder_.parent_path();
    // A bare relative folder such as "content" has an empty parent path.
    if (parent.empty()) parent = ".";
    std::error_code made;
    std::filesystem::create_directories(parent, made);
    Result<std::filesystem::path> fresh = CreateTemporaryFolder(parent);
    if (!fresh) return GiveUp();
    fresh_ = *fresh;
    // Opened first, so the sync at the end reports every write failure of the files made after.
    freshFd_ = UniqueFd(open(fresh_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!freshFd_) return GiveUp();
  }
  const bool folder = name.back() == '/';
  const auto target = fresh_ / name;
  std::error_code code;
  // Archives need not list a folder before the files in it, so a file's parent folders are made
  // here too.
  std::filesystem::create_directories(folder ? target : target.parent_path(), code);
  if (code) return GiveUp();
  entry_ = {std::move(name), size, folder, 0};
  deflated_ = method == 8;
  packedLeft_ = packed;
  written_ = 0;
  startedToDisk_ = 0;
  // Stored data has no end marker of its own, so it counts as ended from the start; EndEntry then
  // relies on the length and checksum.
  ended_ = !deflated_;
  if (folder) {
    if (packed != 0 || size != 0) return GiveUp();
    // A folder has no data: the stage stays at kHeader, and the next byte begins another header.
    unpacked_.push_back(entry_);
    return;
  }
  if (!CheckDiskRoom(fresh_, size, 1)) return GiveUp();
  // O_EXCL and O_NOFOLLOW: nothing already there is ever written through.
  file_ =
      UniqueFd(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!file_) return GiveUp();
  if (deflated_) {
    if (!inflaterReady_) {
      // Negative window bits mean a raw deflate stream, as zip holds it, without zlib's header and
      // trailer. One inflater serves the whole archive and is reset between entries.
      if (inflateInit2(&inflater_, -MAX_WBITS) != Z_OK) return GiveUp();
      inflaterReady_ = true;
    } else if (inflateReset(&inflater_) != Z_OK) {
      return GiveUp();
    }
    out_.resize(kOutSize);
  }
  stage_ = Stage::kData;
  // An empty stored file ends here, without waiting for data. A deflated entry with no packed
  // bytes has no stream end, so EndEntry gives up on it.
  if (packedLeft_ == 0) EndEntry();
}

void ZipStreamUnpack::TakeData(std::string_view& bytes) {
  const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), packedLeft_));
  const std::string_view data = bytes.substr(0, piece);
  bytes.remove_prefix(piece);
  packedLeft_ -= piece;
  if (!deflated_) {
    if (!WriteOut(data.data(), data.size())) return;
  } else {
    inflater_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    inflater_.avail_in = static_cast<uInt>(data.size());
    // Until the input is used up and the output no longer fills the buffer: a full buffer may
    // leave more inflated bytes waiting.
    for (;;) {
      if (stopped_) return GiveUp();
      inflater_.next_out = reinterpret_cast<Bytef*>(out_.data());
      inflater_.avail_out = static_cast<uInt>(out_.size());
      const int status = inflate(&inflater_, Z_NO_FLUSH);
      if (status == Z_BUF_ERROR && inflater_.avail_in == 0) break;  // nothing more without input
      if (status != Z_OK && status != Z_STREAM_END) return GiveUp();
      ended_ = status == Z_STREAM_END;
      if (!WriteOut(out_.data(), out_.size() - inflater_.avail_out)) return;
      if (ended_ || (inflater_.avail_in == 0 && inflater_.avail_out != 0)) break;
    }
    // Packed bytes past the end of the deflate stream are damage.
    if (inflater_.avail_in > 0) return GiveUp();
  }
  if (packedLeft_ == 0) EndEntry();
}

bool ZipStreamUnpack::WriteOut(const char* data, std::size_t size) {
  // Never past the declared size: what an entry holds beyond it is left to the ordinary unpack
  // to refuse.
  if (size > entry_.size - written_) {
    GiveUp();
    return false;
  }
  written_ += size;
  entry_.crc32 =
      static_cast<std::uint32_t>(crc32_z(entry_.crc32, reinterpret_cast<const Bytef*>(data), size));
  if (WriteFully(file_.get(), {data, size}) != 0) {
    GiveUp();
    return false;
  }
  // A large entry starts its way to the disk while it is still arriving, so the one sync at the
  // end has little left to wait for.
  if (written_ - startedToDisk_ >= kWritebackStep) {
    sync_file_range(file_.get(), static_cast<off_t>(startedToDisk_),
                    static_cast<off_t>(written_ - startedToDisk_), SYNC_FILE_RANGE_WRITE);
    startedToDisk_ = written_;
  }
  return true;
}

void ZipStreamUnpack::EndEntry() {
  if (!ended_ || written_ != entry_.size || entry_.crc32 != recordedCrc_) return GiveUp();
  // A length of 0 means up to the end of the file, which covers what is left since the last full
  // step.
  sync_file_range(file_.get(), static_cast<off_t>(startedToDisk_), 0, SYNC_FILE_RANGE_WRITE);
  // Released first, so that file_ doesn't close the same descriptor a second time.
  if (close(file_.release()) != 0) return GiveUp();
  unpacked_.push_back(std::move(entry_));
  stage_ = Stage::kHeader;
}

bool ZipStreamUnpack::Unpacked(const std::vector<ZipEntry>& directory) const {
  // An archive without entries never gets a fresh folder and so is not taken as unpacked here.
  if (stage_ != Stage::kDirectory || fresh_.empty() || directory.size() != unpacked_.size())
    return false;
  return std::equal(directory.begin(), directory.end(), unpacked_.begin(),
                    [](const ZipEntry& listed, const ZipEntry& got) {
                      // Folders are compared without a checksum, as theirs is never taken from the
                      // header: entry_ keeps 0 for them.
                      return listed.name == got.name && listed.size == got.size &&
                             listed.folder == got.folder &&
                             (listed.folder || listed.crc32 == got.crc32);
                    });
}

// Can be used once: whatever the outcome, the object ends in kGaveUp, where Unpacked is false and
// Feed does nothing. Clearing fresh_ keeps the destructor from removing a path that is no longer
// its own.
Result<void> ZipStreamUnpack::Place(const std::stop_token& stop) {
  Result<void> placed = PlaceUnpackedFolder(fresh_, freshFd_.get(), folder_, stop);
  freshFd_.reset();
  // Either in place or removed by now.
  fresh_.clear();
  stage_ = Stage::kGaveUp;
  return placed;
}

}  // namespace tales::net
