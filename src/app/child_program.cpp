/*
 * Starts a program with posix_spawnp, reads its standard error through a pipe until the end, then
 * waits for it and reports its exit code. A failure to start comes back in the outcome and is not
 * thrown.
 */
#include "app/child_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

extern char** environ;

namespace tales::app {
namespace {

constexpr std::size_t kKeptErrorOutput = 2000;

}  // namespace

ChildOutcome RunChild(const std::vector<std::string>& argv) {
  ChildOutcome outcome;
  if (argv.empty() || argv.front().empty()) {
    outcome.notStarted = "no program given";
    return outcome;
  }
  std::vector<char*> arguments;
  for (const std::string& argument : argv)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child; the copy that adddup2 makes
  // as its standard error stays open there.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    outcome.notStarted = std::generic_category().message(errno);
    return outcome;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  pid_t pid = 0;
  const int error =
      posix_spawnp(&pid, arguments.front(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or read would never see the end of the
  // output.
  close(pipeFds[1]);
  if (error != 0) {
    close(pipeFds[0]);
    outcome.notStarted = std::generic_category().message(error);
    return outcome;
  }
  char buffer[512];
  for (;;) {
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // Once 2000 bytes are kept, room is 0 and the rest is read and dropped, so that a talkative
    // child does not block on a full pipe.
    const std::size_t room =
        kKeptErrorOutput - std::min(kKeptErrorOutput, outcome.errorOutput.size());
    outcome.errorOutput.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal keeps the exit code -1.
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

}  // namespace tales::app
