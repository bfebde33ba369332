#pragma once
// A disk that fills up, for one scope: no file of the process grows past a size, and a write that
// would pass it fails with EFBIG ("File too large") instead of ending the process with SIGXFSZ.

#include <sys/resource.h>

namespace tales::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace tales::testing
