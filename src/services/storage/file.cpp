#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "services/atomic_file.h"
#include "services/storage.h"

namespace tales {

namespace {

[[noreturn]] void FailWith(const std::string& what, const std::filesystem::path& file, int error) {
  throw FileError(what + " " + file.string() + ": " + std::strerror(error));
}

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  // Closes now, so that a failing close is seen; returns its errno or 0.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    FailWith("cannot open", file, errno);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) FailWith("cannot examine", file, errno);
  if (!S_ISREG(status.st_mode)) throw FileError(file.string() + " is not a regular file");
  if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
    throw FileError(file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  // The size may change under us: read until the end, but never past the cap.
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() >= maxBytes + 1) break;
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      FailWith("cannot read", file, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (done > maxBytes)
    throw FileError(file.string() + " is larger than " + std::to_string(maxBytes) + " bytes");
  bytes.resize(done);
  return bytes;
}

void ReplaceFile(const std::filesystem::path& file, std::string_view bytes) {
  try {
    ReplaceFileAtomically(file, bytes);
  } catch (const std::system_error& e) {
    throw FileError(e.what());
  }
}

}  // namespace tales
