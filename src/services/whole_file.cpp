/*
 * Reads whole files up to a size cap and writes files so that a reader finds either the old state
 * or the complete new content. Both kinds of write go through WriteThenPlace: a temporary in the
 * target's folder is filled, flushed and closed, and then renamed or linked to the final name. A
 * failure before that last step takes effect removes the temporary and leaves the target as it
 * was. The search for a free name builds on the link, which refuses a name already taken.
 */
#include "services/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "services/temporary_files.h"

namespace tales {

namespace {

// Closes the descriptor on every way out.
class Descriptor {
 public:
  // Takes over the descriptor. A negative one, from a failed open, is allowed and is not closed,
  // so callers check get() first.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and by then it might belong to another open file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  // Closes now, so that a failing close is seen; returns its errno or 0.
  int Close() {
    const int result = ::close(fd_);
    // Forgotten even when close fails, so that the destructor does not close the number a second
    // time.
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The errno of the first failed write, or 0.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes; the loop goes on with the rest. A return of 0 is
    // reported as EIO, or the loop could spin forever.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The rename itself is only durable once the folder entry is on disk.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the working folder.
  Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

Failure TooLarge(const std::filesystem::path& file, std::size_t maxBytes) {
  return {file.string() + " is larger than " + std::to_string(maxBytes) + " bytes"};
}

}  // namespace

Result<std::optional<std::string>> ReadWholeFile(const std::filesystem::path& file,
                                                 std::size_t maxBytes) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // A missing file is a success holding no string, which lets callers tell it from a file that
    // cannot be read.
    if (errno == ENOENT) return std::optional<std::string>();
    return SystemFailure("cannot open " + file.string(), errno);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0)
    return SystemFailure("cannot examine " + file.string(), errno);
  if (!S_ISREG(status.st_mode)) return Failure{file.string() + " is not a regular file"};
  if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return TooLarge(file, maxBytes);
  std::string bytes;
  // The reported size is just a first guess. Files under /proc report 0 and still have content,
  // which the loop below picks up in steps of up to 4096 bytes.
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  // The size may change under us: read until the end, but never past the cap.
  for (;;) {
    // A full buffer must grow before the next read, since a read of zero bytes returns 0 and would
    // look like the end. It may grow to one byte past the cap: with a cap of 4096, reaching 4097
    // bytes proves the file too large, while exactly 4096 is accepted.
    if (done == bytes.size()) {
      if (bytes.size() >= maxBytes + 1) break;
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return SystemFailure("cannot read " + file.string(), errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (done > maxBytes) return TooLarge(file, maxBytes);
  bytes.resize(done);
  return std::optional<std::string>(std::move(bytes));
}

namespace {

// The bytes, flushed, in a new temporary beside FILE; `place` then puts it under FILE's name.
Result<void> WriteThenPlace(const std::filesystem::path& file, std::string_view bytes,
                            const char* what, int (*place)(const char*, const char*)) {
  // The temporary lies in the target's own folder because neither rename nor link works across
  // file systems.
  Result<TemporaryFile> made = CreateTemporaryFile(file.parent_path());
  if (!made) return made.failure();
  Descriptor fd(made->fd);
  const std::filesystem::path& temporary = made->path;
  // The error number is passed in as an argument, so it is fixed before unlink can change errno.
  const auto fail = [&temporary](const std::string& doing, const std::filesystem::path& named,
                                 int error) {
    ::unlink(temporary.c_str());
    return SystemFailure(doing + " " + named.string(), error);
  };
  if (const int error = WriteAll(fd.get(), bytes)) return fail("cannot write", temporary, error);
  // The content must be on disk before the name points to it, or a crash could leave the final
  // name on an incomplete file.
  if (::fsync(fd.get()) != 0) return fail("cannot flush", temporary, errno);
  if (const int error = fd.Close()) return fail("cannot close", temporary, error);
  if (place(temporary.c_str(), file.c_str()) != 0) return fail(what, file, errno);
  // A link leaves the temporary's name behind; a rename has taken it already.
  if (place == ::link) ::unlink(temporary.c_str());
  SyncFolder(file.parent_path());
  return {};
}

}  // namespace

Result<void> ReplaceFile(const std::filesystem::path& file, std::string_view bytes) {
  // rename replaces an existing file in one step.
  return WriteThenPlace(file, bytes, "cannot replace", ::rename);
}

Result<void> CreateNewFile(const std::filesystem::path& file, std::string_view bytes) {
  // link fails with EEXIST when the name is taken, where rename would overwrite the file.
  return WriteThenPlace(file, bytes, "cannot create", ::link);
}

Result<std::filesystem::path> CreateFileUnderFreeName(const std::filesystem::path& folder,
                                                      const std::filesystem::path& name,
                                                      std::string_view bytes) {
  constexpr int kMostTries = 10000;
  // For "shot.png" the names tried are "shot.png", "shot-2.png", "shot-3.png" and so on. Creating
  // is itself the test, so no other process can take a name between a check and its use.
  for (int number = 1; number <= kMostTries; ++number) {
    const std::filesystem::path file =
        folder / (number == 1 ? name.string()
                              : name.stem().string() + "-" + std::to_string(number) +
                                    name.extension().string());
    Result<void> created = CreateNewFile(file, bytes);
    if (created) return file;
    // Only a taken name leads to another try; any other failure ends the search at once.
    if (created.failure().code != std::errc::file_exists) return created.failure();
  }
  return Failure{"no free name like " + (folder / name).string() + " is left"};
}

}  // namespace tales
