/*
 * Forks a child to do the work, waits for it and turns any failure into an exception in the
 * parent.
 */
#include "support/ended_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace tales::testing {

pid_t RunInAProcessThatEnds(const std::function<void()>& work) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    try {
      work();
    } catch (...) {
      _exit(1);
    }
    // Unlike exit, _exit does not flush the stdio buffers copied from the parent, which would
    // write their content twice.
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("cannot wait for the child");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the child's work failed");
  return child;
}

}  // namespace tales::testing
