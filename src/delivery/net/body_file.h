#pragma once
// The body of a download on its way to the disk. The network thread only copies the pieces it
// receives into large buffers; a thread of the file's own writes them to a temporary file of our
// own (see services/temporary_files.h) next to the destination and hashes them meanwhile, so
// receiving, hashing and writing overlap. The temporary file replaces the destination only on
// Commit, is handed over on Keep and is removed otherwise. A reader of the body may be given too:
// a thread of its own hands it every piece in order while the writer works on the same buffers.
// Each failure names the file and the system's reason.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "base/errors.h"
#include "delivery/net/sha256.h"

namespace tales::net {

class BodyFile {
 public:
  using Reader = std::function<void(std::string_view)>;

  BodyFile() = default;
  // Stops the writer at once and removes the temporary file unless it was committed.
  ~BodyFile();
  BodyFile(const BodyFile&) = delete;
  BodyFile& operator=(const BodyFile&) = delete;

  // Creates the temporary file (and the destination's folder) and starts the writer. A body that
  // is to be kept on the disk starts its way there as it is written; one read and removed soon
  // after is left to the page cache.
  Result<void> Open(const std::filesystem::path& destination, bool durable,
                    Reader reader = nullptr);
  // Waits only while every buffer is still being written; fails once a write failed.
  Result<void> Append(const char* data, std::size_t size);
  // Waits until everything appended is written, and read by the reader; the SHA-256 of it, unless
  // a write failed.
  Result<std::string> Finish();
  // After Finish: the CRC-32 of everything written.
  std::uint32_t crc32() const { return crc32_; }
  // After Finish: lets the file replace the destination, made durable first when asked.
  Result<void> Commit(const std::filesystem::path& destination, bool durable);
  // After Finish: closes the temporary file, made durable first when asked, and leaves it to the
  // caller, who removes it; its path.
  Result<std::filesystem::path> Keep(bool durable);

 private:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
  static constexpr std::size_t kBuffers = 8;

  // Hands the buffer being filled to the writer; false once a write failed.
  bool Submit();
  Failure WriteFailed() const;
  void WriteLoop();
  void ReadLoop();
  // How many buffers both threads are done with; under the mutex.
  std::uint64_t Released() const;
  // The errno of the first failed write, or 0.
  int WriteAll(const std::string& buffer);
  void StopWriter();
  void Discard();

  int fd_ = -1;
  std::filesystem::path path_;
  off_t written_ = 0;        // writer thread only
  Sha256 hasher_;            // writer thread only, until it has ended
  std::uint32_t crc32_ = 0;  // the same
  bool durable_ = true;

  // Buffer i % kBuffers holds the i-th handoff: those from Released() up to submitted_ are
  // waiting or being written or read, the one at submitted_ is being filled by the network thread.
  std::array<std::string, kBuffers> buffers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t submitted_ = 0;
  std::uint64_t writtenBuffers_ = 0;
  std::uint64_t readBuffers_ = 0;
  bool finishing_ = false;
  bool stopping_ = false;
  int writeError_ = 0;  // the errno that stopped the writer
  std::thread writer_;
  Reader reader_;
  std::thread readerThread_;
};

}  // namespace tales::net
