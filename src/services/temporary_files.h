#pragma once
// Temporary files and folders of our own. Each is made with O_EXCL under a fresh name in the
// folder it will be renamed in, so two writers of one file never share a temporary. The name,
// ".tales-tmp-PID-START-XXXXXX", carries the process id of its maker and the moment that process
// started (clock ticks after boot), so a later run can tell what a killed run left behind from
// what a running one is still writing, also once the process id has been given to another.

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/errors.h"

namespace tales {

struct TemporaryFile {
  int fd = -1;  // open for writing; the caller closes it
  std::filesystem::path path;
};

// A new empty file in FOLDER ("" is the working folder), with the mode 0644 less the umask. The
// failure names the folder and the system's reason.
Result<TemporaryFile> CreateTemporaryFile(const std::filesystem::path& folder);

// A new empty folder in FOLDER, with the mode 0755 less the umask.
Result<std::filesystem::path> CreateTemporaryFolder(const std::filesystem::path& folder);

// Removes a temporary folder of our own, with everything in it, however the scope it guards
// ends: scratch room for work whose files are read back and never kept.
class FolderRemovedAtEnd {
 public:
  explicit FolderRemovedAtEnd(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~FolderRemovedAtEnd() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  FolderRemovedAtEnd(const FolderRemovedAtEnd&) = delete;
  FolderRemovedAtEnd& operator=(const FolderRemovedAtEnd&) = delete;

 private:
  std::filesystem::path folder_;
};

// How far a sweep looks: the whole tree under a folder, or only the folder's own entries (a
// folder shared with others, such as the system's temporary folder, is not walked through).
enum class SweepReach { Everywhere, TopLevel };

// Removes every temporary under FOLDER whose maker has ended, with a log line for each.
// Nothing else is touched: not a name of another form, not a temporary of a running process, not
// an entry of another user, and no symbolic link, which is never followed either.
void SweepStaleTemporaries(const std::filesystem::path& folder,
                           SweepReach reach = SweepReach::Everywhere);

}  // namespace tales
