/*
 * Lowers the process's file size limit for one scope and puts back the old limit and signal
 * handler at its end.
 */
#include "support/file_size_limit.h"

#include <csignal>
#include <stdexcept>

namespace tales::testing {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) throw std::runtime_error("cannot read the limit");
  previous_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved_;
  // Only the soft limit changes; raising it again up to the untouched hard limit needs no
  // privilege.
  limit.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot set the limit");
}

FileSizeLimit::~FileSizeLimit() {
  // The limit goes back first, so SIGXFSZ stays ignored for as long as the low limit holds.
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, previous_);
}

}  // namespace tales::testing
