#include "delivery/net/body_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace tales::net {
namespace {

Failure WriteFailed() {
  return {"cannot write the temporary file"};
}

}  // namespace

BodyFile::~BodyFile() {
  StopWriter();
  Discard();
}

Result<void> BodyFile::Open(const std::filesystem::path& destination) {
  auto folder = destination.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::string pattern = (folder / ("." + destination.filename().string() + ".part-XXXXXX"));
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) return Failure{"cannot create a file beside the destination"};
  path_ = pattern;
  fchmod(fd_, 0644);
  buffers_[0].reserve(kBufferSize);
  writer_ = std::thread([this] { WriteLoop(); });
  return {};
}

Result<void> BodyFile::Append(const char* data, std::size_t size) {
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
  if (failed_) return WriteFailed();
  return hasher_.FinishHex();
}

Result<void> BodyFile::Commit(const std::filesystem::path& destination, bool durable) {
  const Failure cannot{"cannot replace the destination"};
  bool synced = !durable || fsync(fd_) == 0;
  bool closed = close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed) return cannot;
  std::error_code error;
  std::filesystem::rename(path_, destination, error);
  if (error) return cannot;
  path_.clear();
  return {};
}

bool BodyFile::Submit() {
  std::unique_lock lock(mutex_);
  ++submitted_;
  changed_.notify_all();
  // The next buffer to fill must be free: wait while the writer still has it.
  changed_.wait(lock, [this] { return failed_ || submitted_ - writtenBuffers_ < kBuffers; });
  if (failed_) return false;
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
    bool written = WriteAll(buffer);
    if (written) hasher_.Update(buffer);
    lock.lock();
    ++writtenBuffers_;
    failed_ = !written;
    changed_.notify_all();
    if (failed_) return;
  }
}

bool BodyFile::WriteAll(const std::string& buffer) {
  const char* data = buffer.data();
  std::size_t size = buffer.size();
  off_t start = written_;
  while (size > 0) {
    auto count = ::write(fd_, data, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    data += count;
    size -= static_cast<std::size_t>(count);
    written_ += count;
  }
  // Starts the disk on this piece now, so the final sync has little left to wait for.
  sync_file_range(fd_, start, written_ - start, SYNC_FILE_RANGE_WRITE);
  return true;
}

void BodyFile::StopWriter() {
  if (!writer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  writer_.join();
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
