/*
 * Runs a child process to its end with its standard streams bound to temporary files, then returns
 * its exit code and what it wrote. The save-file peer is the same run with mono put in front of
 * the arguments. TALES_SAVE_PEER picks the peer functions at build time: without it HasSavePeer is
 * false and RunSavePeer throws, so callers ask first.
 */
#include "support/program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tales::testing {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File Temporary() {
  File file(std::tmpfile(), &std::fclose);
  if (!file) throw std::runtime_error("cannot make a temporary file");
  return file;
}

std::string Contents(std::FILE* file) {
  // The child wrote through a duplicate of this descriptor, which shares its offset, so reading
  // would otherwise start at the end of the output.
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  return text;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input) {
  // Files rather than pipes: the program may write much before it reads all its input.
  File in = Temporary(), out = Temporary(), err = Temporary();
  std::fwrite(input.data(), 1, input.size(), in.get());
  // The child reads the descriptor, not this stdio buffer, so the bytes must be flushed to it. The
  // rewind matters too: the offset is shared, and left at the end it would give the child an empty
  // input.
  std::fflush(in.get());
  std::rewind(in.get());

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(in.get()), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), STDERR_FILENO);
  // These pointers borrow from argv, which outlives the spawn. The list must end in a null
  // pointer, and argv must hold at least the program's name.
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);

  int status = 0;
  // A signal can interrupt the wait with EINTR while the child still runs, so that case waits
  // again.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + argv[0]);
  ProgramResult result;
  // A child ended by a signal has no exit status and gives -1; one that returns 3 gives 3.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = Contents(out.get());
  result.err = Contents(err.get());
  return result;
}

bool HasProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path == nullptr ? "" : path);
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && ::access((std::filesystem::path(folder) / name).c_str(), X_OK) == 0)
      return true;
  return false;
}

#ifdef TALES_SAVE_PEER
bool HasSavePeer() {
  return HasProgram("mono") && std::filesystem::exists(TALES_SAVE_PEER);
}

ProgramResult RunSavePeer(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> argv{"mono", TALES_SAVE_PEER};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, input);
}
#else
bool HasSavePeer() {
  return false;
}

ProgramResult RunSavePeer(const std::vector<std::string>&, const std::string&) {
  throw std::logic_error("the save-file peer was not built: Mono's C# compiler is missing");
}
#endif

}  // namespace tales::testing
