/*
 * Writes a body to a temporary file on one thread while the caller fills buffers on another, and
 * hashes it in the same pass. The calls go Open, Append as often as needed, Finish, then Commit or
 * Keep. Eight buffers form a ring steered by counters that only grow: submitted_ for the caller,
 * writtenBuffers_ and readBuffers_ for the two threads, changed under one mutex and announced
 * through one condition variable. Without Commit or Keep the destructor removes the file.
 */
#include "delivery/net/body_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "services/temporary_files.h"

namespace tales::net {

BodyFile::~BodyFile() {
  // The threads must end first, since the writer still uses the descriptor that Discard closes.
  StopWriter();
  Discard();
}

Result<void> BodyFile::Open(const std::filesystem::path& destination, bool durable, Reader reader) {
  durable_ = durable;
  const auto folder = destination.parent_path();
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);  // shows below
  Result<TemporaryFile> made = CreateTemporaryFile(folder);
  if (!made) return made.failure();
  fd_ = made->fd;
  path_ = std::move(made->path);
  buffers_[0].reserve(kBufferSize);
  writer_ = std::thread([this] { WriteLoop(); });
  reader_ = std::move(reader);
  if (reader_) readerThread_ = std::thread([this] { ReadLoop(); });
  return {};
}

Result<void> BodyFile::Append(const char* data, std::size_t size) {
  // A piece of 2.5 MiB that meets an empty buffer hands over two full buffers and leaves half a
  // MiB in the third, which waits for more data or for Finish.
  while (size > 0) {
    auto& buffer = buffers_[submitted_ % kBuffers];
    auto piece = std::min(size, kBufferSize - buffer.size());
    buffer.append(data, piece);
    data += piece;
    size -= piece;
    if (buffer.size() == kBufferSize && !Submit()) return WriteFailed();
  }
  return {};
}

Result<std::string> BodyFile::Finish() {
  if (!buffers_[submitted_ % kBuffers].empty() && !Submit()) return WriteFailed();
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  changed_.notify_all();
  writer_.join();
  if (readerThread_.joinable()) readerThread_.join();
  if (writeError_ != 0) return WriteFailed();
  return hasher_.FinishHex();
}

Result<std::filesystem::path> BodyFile::Keep(bool durable) {
  // Each errno is saved at once, as close may overwrite that of fsync. On a failure path_ is still
  // set, so the destructor removes the file.
  const int synced = !durable || fsync(fd_) == 0 ? 0 : errno;
  const int closed = close(fd_) == 0 ? 0 : errno;
  fd_ = -1;
  if (synced != 0 || closed != 0)
    return SystemFailure("cannot flush " + path_.string(), synced != 0 ? synced : closed);
  return std::exchange(path_, {});
}

Result<void> BodyFile::Commit(const std::filesystem::path& destination, bool durable) {
  Result<std::filesystem::path> kept = Keep(durable);
  if (!kept) return kept.failure();
  std::error_code error;
  std::filesystem::rename(*kept, destination, error);
  if (!error) return {};
  std::error_code ignored;
  // Keep has already emptied path_, so Discard would not remove this file.
  std::filesystem::remove(*kept, ignored);
  return SystemFailure("cannot replace " + destination.string(), error.value());
}

Failure BodyFile::WriteFailed() const {
  return SystemFailure("cannot write the temporary file " + path_.string(), writeError_);
}

bool BodyFile::Submit() {
  std::unique_lock lock(mutex_);
  ++submitted_;
  changed_.notify_all();
  // The next buffer to fill must be free: wait while the writer still has it.
  changed_.wait(lock, [this] { return writeError_ != 0 || submitted_ - Released() < kBuffers; });
  if (writeError_ != 0) return false;
  lock.unlock();
  auto& next = buffers_[submitted_ % kBuffers];
  next.clear();
  next.reserve(kBufferSize);
  return true;
}

void BodyFile::WriteLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || finishing_ || writtenBuffers_ < submitted_; });
    if (stopping_) return;
    if (writtenBuffers_ == submitted_) return;  // finishing, and everything is written
    // The network thread leaves a submitted buffer alone until it is counted as written.
    const auto& buffer = buffers_[writtenBuffers_ % kBuffers];
    lock.unlock();
    const int error = WriteAll(buffer);
    if (error == 0) {
      hasher_.Update(buffer);
      crc32_ = static_cast<std::uint32_t>(
          crc32_z(crc32_, reinterpret_cast<const Bytef*>(buffer.data()), buffer.size()));
    }
    lock.lock();
    ++writtenBuffers_;
    writeError_ = error;
    changed_.notify_all();
    if (writeError_ != 0) return;
  }
}

std::uint64_t BodyFile::Released() const {
  // Without a reader readBuffers_ stays 0, so taking the smaller count then would stop the caller
  // for good after eight buffers.
  return reader_ ? std::min(writtenBuffers_, readBuffers_) : writtenBuffers_;
}

void BodyFile::ReadLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] {
      return stopping_ || finishing_ || writeError_ != 0 || readBuffers_ < submitted_;
    });
    // A failed write ends reading too, so the reader may have seen only part of the body.
    if (stopping_ || writeError_ != 0) return;
    if (readBuffers_ == submitted_) return;  // finishing, and everything is read
    const auto& buffer = buffers_[readBuffers_ % kBuffers];
    lock.unlock();
    reader_(buffer);
    lock.lock();
    ++readBuffers_;
    changed_.notify_all();
  }
}

int BodyFile::WriteAll(const std::string& buffer) {
  const char* data = buffer.data();
  std::size_t size = buffer.size();
  off_t start = written_;
  while (size > 0) {
    auto count = ::write(fd_, data, size);
    if (count < 0 && errno == EINTR) continue;
    // A count of 0 is reported as EIO, since retrying could loop without end.
    if (count <= 0) return count < 0 ? errno : EIO;
    data += count;
    size -= static_cast<std::size_t>(count);
    written_ += count;
  }
  // Starts the disk on this piece now, so the final sync has little left to wait for.
  if (durable_) sync_file_range(fd_, start, written_ - start, SYNC_FILE_RANGE_WRITE);
  return 0;
}

void BodyFile::StopWriter() {
  // After Finish both threads are already joined, and after a failed Open none was started; there
  // is nothing to stop then.
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  writer_.join();
  if (readerThread_.joinable()) readerThread_.join();
}

void BodyFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    path_.clear();
  }
}

}  // namespace tales::net
