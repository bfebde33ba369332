/*
 * Gives libzip a source that serves a file on the disk through a growing read-ahead buffer.
 * OpenZipFileSource puts a FileSource on the heap and registers Run as its callback; libzip then
 * sends commands, which Answer turns into changes of a position, at_, or copies out of the
 * buffered window from start_ to start_ + held_. A seek only moves at_; the next Read notices when
 * that lies outside the window and calls Fill. The size is taken once, at opening, and bounds the
 * reads and seeks that follow.
 */
#include "delivery/net/zip_file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "delivery/net/unique_fd.h"

namespace tales::net {
namespace {

constexpr std::size_t kFirstRead = std::size_t{64} << 10;
constexpr std::size_t kLargestRead = std::size_t{1} << 20;

// Lives on the heap and belongs to libzip once the source exists, which ends it with
// ZIP_SOURCE_FREE. A command that fails returns -1 and leaves its reason in error_, for libzip to
// fetch with ZIP_SOURCE_ERROR.
class FileSource {
 public:
  FileSource(UniqueFd fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {
    zip_error_init(&error_);
  }
  ~FileSource() { zip_error_fini(&error_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  static zip_int64_t Run(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<FileSource*>(self)->Answer(data, length, command);
  }

 private:
  zip_int64_t Answer(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN:
        at_ = 0;
        return 0;
      case ZIP_SOURCE_READ:
        return Read(static_cast<char*>(data), length);
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (stat == nullptr) return -1;
        zip_stat_init(stat);
        stat->size = size_;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_FREE:
        delete this;
        return 0;
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t to = zip_source_seek_compute_offset(at_, size_, data, length, &error_);
        if (to < 0) return -1;
        at_ = static_cast<std::uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(at_);
      case ZIP_SOURCE_SUPPORTS:
        // The -1 ends the variable argument list.
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
      default:
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  zip_int64_t Read(char* out, zip_uint64_t length) {
    zip_uint64_t given = 0;
    while (given < length && at_ < size_) {
      // With start_ 0 and held_ 65536, position 65535 is still in the window and 65536 needs a
      // Fill.
      if (at_ < start_ || at_ >= start_ + held_) {
        if (!Fill()) return -1;
        // The file ended before size_, as when it was cut short after opening: the caller gets a
        // short count instead of an endless loop.
        if (held_ == 0) break;
      }
      const std::size_t offset = at_ - start_;
      const auto piece =
          static_cast<std::size_t>(std::min<zip_uint64_t>(length - given, held_ - offset));
      std::memcpy(out + given, buffer_.data() + offset, piece);
      given += piece;
      at_ += piece;
    }
    return static_cast<zip_int64_t>(given);
  }

  // Reads from at_ on: more at a time while the reads go on where the last one ended.
  bool Fill() {
    // Reads in a row take 64, 128, 256, 512 KiB and then 1 MiB each; a jump out of the window
    // starts again at 64 KiB. The held_ test keeps the very first read small, when at_, start_ and
    // held_ are all 0.
    readSize_ =
        at_ == start_ + held_ && held_ != 0 ? std::min(readSize_ * 2, kLargestRead) : kFirstRead;
    buffer_.resize(std::max(buffer_.size(), readSize_));
    start_ = at_;
    // Emptied before the read, so a failure can't leave old bytes passing for those at the new
    // start_.
    held_ = 0;
    for (;;) {
      const auto got = pread(fd_.get(), buffer_.data(), readSize_, static_cast<off_t>(start_));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        zip_error_set(&error_, ZIP_ER_READ, errno);
        return false;
      }
      held_ = static_cast<std::size_t>(got);
      return true;
    }
  }

  UniqueFd fd_;
  std::uint64_t size_;
  std::uint64_t at_ = 0;
  std::vector<char> buffer_;
  std::uint64_t start_ = 0;  // of the bytes held in the buffer
  std::size_t held_ = 0;
  std::size_t readSize_ = kFirstRead;
  zip_error_t error_;
};

}  // namespace

zip_source_t* OpenZipFileSource(const std::filesystem::path& file, zip_error_t* error) {
  UniqueFd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!fd || fstat(fd.get(), &info) != 0) {
    zip_error_set(error, errno == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN, errno);
    return nullptr;
  }
  auto* state = new FileSource(std::move(fd), static_cast<std::uint64_t>(info.st_size));
  zip_source_t* source = zip_source_function_create(&FileSource::Run, state, error);
  // Without a source, no ZIP_SOURCE_FREE will come to delete the state.
  if (source == nullptr) delete state;
  return source;
}

}  // namespace tales::net
