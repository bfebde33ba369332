#include "services/analytics/outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "services/analytics.h"
#include "services/whole_file.h"

namespace tales {
namespace {

std::string ReadWhole(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error) && !error) return {};
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "cannot open " + file.string());
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad())
    throw std::system_error(EIO, std::generic_category(), "cannot read " + file.string());
  return bytes;
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(std::filesystem::path folder, std::size_t maxBytes)
    : folder_(std::move(folder)), file_(folder_ / kAnalyticsOutboxName), maxBytes_(maxBytes) {
  std::string bytes;
  try {
    bytes = ReadWhole(file_);
  } catch (const std::system_error&) {
    return;  // delivery retries reading; nothing to repair from here
  }
  if (bytes.empty() || bytes.back() == '\n') return;
  std::size_t lastEnd = bytes.rfind('\n');
  std::error_code ignored;
  std::filesystem::resize_file(file_, lastEnd == std::string::npos ? 0 : lastEnd + 1, ignored);
}

void AnalyticsOutbox::Append(const std::string& line) {
  std::lock_guard lock(mutex_);
  std::filesystem::create_directories(folder_);
  int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0)
    throw std::system_error(errno, std::generic_category(), "cannot open " + file_.string());
  struct stat before {};
  if (::fstat(fd, &before) != 0) {
    int error = errno;
    ::close(fd);
    throw std::system_error(error, std::generic_category(), "cannot inspect " + file_.string());
  }
  std::string bytes = line + '\n';
  if (static_cast<std::size_t>(before.st_size) + bytes.size() > maxBytes_) {
    ::close(fd);
    throw std::length_error("the outbox is full");
  }
  std::string_view rest = bytes;
  while (!rest.empty()) {
    ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      int error = written < 0 ? errno : EIO;
      // Should taking the cut line back fail too, the next start removes it.
      [[maybe_unused]] int takenBack = ::ftruncate(fd, before.st_size);
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "cannot write " + file_.string());
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  ::close(fd);
}

std::vector<std::string> AnalyticsOutbox::Front(std::size_t count) const {
  std::lock_guard lock(mutex_);
  auto lines = ReadLines();
  if (count != 0 && lines.size() > count) lines.resize(count);
  return lines;
}

void AnalyticsOutbox::DropFront(std::size_t count) {
  std::lock_guard lock(mutex_);
  auto lines = ReadLines();
  std::string rest;
  for (std::size_t i = count; i < lines.size(); ++i)
    rest += lines[i] + '\n';
  if (const Result<void> written = ReplaceFile(file_, rest); !written)
    throw std::runtime_error(written.error());
}

std::vector<std::string> AnalyticsOutbox::ReadLines() const {
  std::string bytes = ReadWhole(file_);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = bytes.find('\n'); end != std::string::npos;
       start = end + 1, end = bytes.find('\n', start))
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

}  // namespace tales
