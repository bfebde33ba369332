/*
 * Keeps events in a text file that is read or opened afresh for each operation; no content is
 * cached in memory. One mutex covers whole operations, so an append cannot fall between the
 * reading and the replacing in DropFront and get lost. A reader takes a batch with Front and later
 * drops the same number of lines, which is right only while a single thread does the dropping.
 */
#include "services/analytics/outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "services/analytics.h"
#include "services/whole_file.h"

namespace tales {
namespace {

// A missing file counts as empty, not as a failure, since there is none before the first event.
Result<std::string> ReadWhole(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error) && !error) return std::string();
  std::ifstream in(file, std::ios::binary);
  if (!in) return SystemFailure("cannot open " + file.string(), errno);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return SystemFailure("cannot read " + file.string(), EIO);
  return bytes;
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(std::filesystem::path folder, std::size_t maxBytes)
    : folder_(std::move(folder)), file_(folder_ / kAnalyticsOutboxName), maxBytes_(maxBytes) {
  const Result<std::string> read = ReadWhole(file_);
  if (!read) return;  // delivery retries reading; nothing to repair from here
  const std::string& bytes = *read;
  if (bytes.empty() || bytes.back() == '\n') return;
  // For "a\nbc" the last line break is at 1, so the file is cut to 2 bytes, "a\n". Without a line
  // break nothing is kept.
  std::size_t lastEnd = bytes.rfind('\n');
  std::error_code ignored;
  std::filesystem::resize_file(file_, lastEnd == std::string::npos ? 0 : lastEnd + 1, ignored);
}

Result<void> AnalyticsOutbox::Append(const std::string& line) {
  std::lock_guard lock(mutex_);
  std::error_code made;
  std::filesystem::create_directories(folder_, made);
  if (made) return Failure{"cannot create " + folder_.string() + ": " + made.message(), made};
  int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return SystemFailure("cannot open " + file_.string(), errno);
  struct stat before {};
  if (::fstat(fd, &before) != 0) {
    int error = errno;
    ::close(fd);
    return SystemFailure("cannot inspect " + file_.string(), error);
  }
  std::string bytes = line + '\n';
  // The line break counts too: with a bound of 10 and 6 bytes on file, a line of 3 just fits and
  // one of 4 is refused.
  if (static_cast<std::size_t>(before.st_size) + bytes.size() > maxBytes_) {
    ::close(fd);
    return Failure{"the outbox is full"};
  }
  std::string_view rest = bytes;
  // A write may take only part of the bytes or be interrupted by a signal, so the loop goes on
  // with what is left.
  while (!rest.empty()) {
    ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // Saved first, because ftruncate and close may change errno.
      int error = written < 0 ? errno : EIO;
      // Should taking the cut line back fail too, the next start removes it.
      [[maybe_unused]] int takenBack = ::ftruncate(fd, before.st_size);
      ::close(fd);
      return SystemFailure("cannot write " + file_.string(), error);
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  ::close(fd);
  return {};
}

Result<std::vector<std::string>> AnalyticsOutbox::Front(std::size_t count) const {
  std::lock_guard lock(mutex_);
  auto lines = ReadLines();
  if (lines && count != 0 && lines->size() > count) lines->resize(count);
  return lines;
}

Result<void> AnalyticsOutbox::DropFront(std::size_t count) {
  std::lock_guard lock(mutex_);
  auto lines = ReadLines();
  if (!lines) return lines.failure();
  std::string rest;
  // The file was read again under the lock, so lines appended since Front are kept. Dropping 2 of
  // 5 lines keeps indexes 2 to 4; a count of 5 or more leaves an empty file.
  for (std::size_t i = count; i < lines->size(); ++i)
    rest += (*lines)[i] + '\n';
  return ReplaceFile(file_, rest);
}

// The caller must hold the mutex, which is not recursive. Text after the last line break is left
// out: "a\nb\ncd" gives "a" and "b".
Result<std::vector<std::string>> AnalyticsOutbox::ReadLines() const {
  const Result<std::string> read = ReadWhole(file_);
  if (!read) return read.failure();
  const std::string& bytes = *read;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = bytes.find('\n'); end != std::string::npos;
       start = end + 1, end = bytes.find('\n', start))
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

}  // namespace tales
