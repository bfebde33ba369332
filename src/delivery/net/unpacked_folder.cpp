#include "delivery/net/unpacked_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "services/temporary_files.h"

namespace tales::net {
namespace {

// The system's reason when `fresh` cannot take the place of `folder`.
std::error_code ReplaceFolder(const std::filesystem::path& fresh,
                              const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(folder))) {
    std::filesystem::rename(fresh, folder, error);
    return error;
  }
  if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) {
    std::filesystem::remove_all(fresh, error);
    return {};
  }
  // No swap here: move the old folder aside, over an empty temporary folder of its own, and back
  // again if the new one cannot follow.
  Result<std::filesystem::path> aside = CreateTemporaryFolder(folder.parent_path());
  if (!aside) return aside.failure().code;
  std::error_code ignored;
  std::filesystem::rename(folder, *aside, error);
  if (error) {
    std::filesystem::remove(*aside, ignored);
    return error;
  }
  std::filesystem::rename(fresh, folder, error);
  if (error) {
    std::filesystem::rename(*aside, folder, ignored);
    return error;
  }
  std::filesystem::remove_all(*aside, ignored);
  return {};
}

}  // namespace

int WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    auto written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

Result<void> PlaceUnpackedFolder(const std::filesystem::path& fresh, int freshFd,
                                 const std::filesystem::path& folder, const std::stop_token& stop) {
  auto fail = [&](Failure reason) {
    std::error_code ignored;
    std::filesystem::remove_all(fresh, ignored);
    return reason;
  };
  // On the disk before the folder takes its place, so a crash cannot leave a cut entry. The
  // whole file system is synced once, since a sync of each file waits for a commit each.
  if (syncfs(freshFd) != 0)
    return fail(SystemFailure(
        "cannot bring the unpacked files of " + folder.string() + " to the disk", errno));
  if (stop.stop_requested()) return fail({"cancelled"});
  if (const std::error_code error = ReplaceFolder(fresh, folder))
    return fail(
        {"cannot put the new folder at " + folder.string() + ": " + error.message(), error});
  return {};
}

}  // namespace tales::net
