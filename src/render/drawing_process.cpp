/*
 * Draws an SVG in a child process and brings the pictures back over a pipe. The parent passes
 * file, area, limits and sizes as program arguments, then gathers the child's output and error
 * text until both streams end or it has to kill the child. The child puts the limits on itself,
 * checks the file, draws every size and writes each picture after its length. Arguments and byte
 * layout are a contract between the two sides, so a change to one needs the same change in the
 * other.
 */
#include "render/drawing_process.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "render/svg_bounds.h"

extern char** environ;

// The address sanitizer's shadow memory takes terabytes of addresses, so no bound on them holds.
#if defined(__SANITIZE_ADDRESS__)
#define TALES_BOUNDED_ADDRESSES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALES_BOUNDED_ADDRESSES 0
#endif
#endif
#ifndef TALES_BOUNDED_ADDRESSES
#define TALES_BOUNDED_ADDRESSES 1
#endif

namespace tales::render {
namespace {

namespace fs = std::filesystem;

// Size of the length before each picture; the child's writer and the parent's reader both use it.
constexpr std::size_t kLengthBytes = 8;
// Error text beyond this is still read but dropped, so a talkative child never blocks on a full
// pipe.
constexpr std::size_t kKeptErrorOutput = 2000;
// How often a wait looks whether it was asked to stop.
constexpr int kPollMilliseconds = 100;

Failure Fault(const fs::path& file, const std::string& problem) {
  return {file.string() + ": " + problem};
}

// Beside this program in a build folder; installed, where helpers live (PREFIX/lib/tales).
fs::path DrawingProgram() {
  // The calls that take `error` report failure there instead of throwing. For a program at
  // /usr/bin/x the installed place is /usr/lib/tales; if the link cannot be read, `bin` is empty
  // and the paths become relative to the current directory.
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  const fs::path bin = error ? fs::path() : self.parent_path();
  const fs::path installed = bin.parent_path() / "lib" / "tales" / kDrawingProgram;
  return fs::is_regular_file(installed, error) ? installed : bin / kDrawingProgram;
}

std::string SizeWord(PixelSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The trailing %c catches leftovers: "64x32" converts two fields and passes, "64x32a" converts
// three and fails.
bool ReadSize(const std::string& word, PixelSize& size) {
  char rest = 0;
  return std::sscanf(word.c_str(), "%dx%d%c", &size.width, &size.height, &rest) == 2;
}

// Owns both ends, with -1 for one that is not open, so every early return closes what is left.
struct Pipe {
  int read = -1, write = -1;
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
};

// The most a finished drawing can write: a PNG is never much larger than its pixels.
std::size_t MostOutput(const std::vector<PixelSize>& sizes) {
  // A 100x100 picture may take 8 + 65536 + 50000 = 115544 bytes. The sides are widened before they
  // are multiplied, so the product is not taken in int.
  std::size_t most = 0;
  for (const PixelSize size : sizes)
    most += kLengthBytes + (std::size_t{1} << 16) +
            static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 5;
  return most;
}

Result<std::vector<std::string>> Pictures(const fs::path& file, const std::string& output,
                                          std::size_t count) {
  std::vector<std::string> pictures;
  std::size_t at = 0;
  // `at` never passes the end, so the subtraction cannot wrap round.
  while (pictures.size() < count && output.size() - at >= kLengthBytes) {
    std::uint64_t length = 0;
    // Least significant byte first: 0x10 0x27 and six zeros give 16 + 39 * 256 = 10000.
    for (std::size_t i = 0; i < kLengthBytes; ++i)
      length |= std::uint64_t{static_cast<unsigned char>(output[at + i])} << (8 * i);
    at += kLengthBytes;
    // Compared with what is left, because `at + length` could overflow on a wild length.
    if (length > output.size() - at) break;
    pictures.push_back(output.substr(at, length));
    at += length;
  }
  // Too few pictures and bytes left over both fail.
  if (pictures.size() != count || at != output.size())
    return Fault(file, "the drawing program wrote no whole pictures");
  return pictures;
}

}  // namespace

Result<std::vector<std::string>> DrawSvgApart(const fs::path& file,
                                              const std::vector<PixelSize>& sizes, SvgArea area,
                                              const DrawingLimits& limits, std::stop_token stop) {
  const fs::path program = DrawingProgram();
  // RunDrawingProgram reads these by position, without the program's name: file, area, seconds,
  // memory, then sizes.
  std::vector<std::string> words = {
      program.string(), file.string(), area == SvgArea::Ink ? "ink" : "page",
      std::to_string(limits.seconds), std::to_string(limits.memoryMiB)};
  for (const PixelSize size : sizes)
    words.push_back(SizeWord(size));
  // Points into the strings of `words`, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  Pipe out, err;
  int fds[2];
  // Close-on-exec keeps these ends out of children spawned by other threads, where an open write
  // end would hold back the end of the stream. The copies made by dup2 lose the flag, so this
  // child keeps its own.
  if (pipe2(fds, O_CLOEXEC) != 0) return Fault(file, "cannot be drawn: no pipe");
  out.read = fds[0], out.write = fds[1];
  if (pipe2(fds, O_CLOEXEC) != 0) return Fault(file, "cannot be drawn: no pipe");
  err.read = fds[0], err.write = fds[1];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, its reads never see the end of the stream. The -1 stops
  // Pipe from closing a number that may already be in use again.
  close(out.write), out.write = -1;
  close(err.write), err.write = -1;
  if (spawned != 0)
    return Fault(file, "cannot be drawn: cannot run " + program.string() + " (" +
                           std::generic_category().message(spawned) + ")");

  const std::size_t most = MostOutput(sizes);
  std::string output, errors;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(limits.seconds));
  enum class End { Finished, TimedOut, Stopped, TooMuch } end = End::Finished;
  // poll skips negative descriptors, so -1 marks a stream that has ended, and the loop runs until
  // both have.
  std::array<pollfd, 2> waiting{pollfd{out.read, POLLIN, 0}, pollfd{err.read, POLLIN, 0}};
  char buffer[1 << 16];
  while (waiting[0].fd >= 0 || waiting[1].fd >= 0) {
    if (stop.stop_requested()) {
      end = End::Stopped;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      end = End::TimedOut;
      break;
    }
    // Sleeps at most 100 ms at a time, so a request to stop is noticed soon even when the child is
    // silent.
    const int ready = poll(waiting.data(), waiting.size(),
                           static_cast<int>(std::min<long long>(left.count(), kPollMilliseconds)));
    if (ready < 0 && errno != EINTR) break;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      if (waiting[i].fd < 0 || waiting[i].revents == 0) continue;
      const ssize_t got = read(waiting[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // A closed pipe may report a hang-up without POLLIN, so any event leads to a read, and zero
      // bytes mean the end.
      if (got <= 0) {
        waiting[i].fd = -1;
        continue;
      }
      // Only the room left is filled: with 1990 bytes of errors kept, a read of 50 adds 10.
      if (i == 0)
        output.append(buffer, static_cast<std::size_t>(got));
      else
        errors.append(buffer,
                      std::min(static_cast<std::size_t>(got),
                               kKeptErrorOutput - std::min(kKeptErrorOutput, errors.size())));
    }
    if (output.size() > most) {
      end = End::TooMuch;
      break;
    }
  }
  // The child has not been waited for yet, so `pid` still belongs to it even if it has already
  // exited.
  if (end != End::Finished) kill(pid, SIGKILL);
  int status = 0;
  // Reaps the child on every path, or it would remain as a zombie.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r'))
    errors.pop_back();
  switch (end) {
    case End::TimedOut:
      return Fault(file, "took more than " +
                             std::to_string(static_cast<int>(std::ceil(limits.seconds))) +
                             " s to draw and was stopped");
    case End::Stopped:
      return Fault(file, "was not drawn: the drawing was called off");
    case End::TooMuch:
      return Fault(file, "the drawing program wrote more than its pictures");
    case End::Finished:
      break;
  }
  // Running out of processor time ends the child by a signal, so the message names the limits.
  if (WIFSIGNALED(status))
    return Fault(file, "drawing it ended with signal " + std::to_string(WTERMSIG(status)) +
                           " (within " + std::to_string(limits.memoryMiB) + " MiB of memory and " +
                           std::to_string(static_cast<int>(std::ceil(limits.seconds))) + " s)");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return Failure{errors.empty() ? file.string() + ": cannot be drawn" : errors};
  return Pictures(file, output, sizes.size());
}

int RunDrawingProgram(const std::vector<std::string>& words, int out) {
  // The guard keeps the unsigned subtraction from wrapping when words are missing.
  std::vector<PixelSize> sizes(words.size() < 4 ? 0 : words.size() - 4);
  bool understood = words.size() >= 5 && (words[1] == "ink" || words[1] == "page");
  for (std::size_t i = 0; understood && i < sizes.size(); ++i)
    understood = ReadSize(words[4 + i], sizes[i]);
  double seconds = 0;
  std::size_t memory = 0;
  if (understood) {
    seconds = std::strtod(words[2].c_str(), nullptr);
    memory = std::strtoull(words[3].c_str(), nullptr, 10);
    understood = seconds > 0 && memory > 0;
  }
  if (!understood) {
    std::fprintf(stderr, "usage: %s FILE ink|page SECONDS MEMORY-MIB WIDTHxHEIGHT...\n",
                 kDrawingProgram);
    return 2;
  }
  // One thread and one heap: each of the malloc's arenas takes 64 MiB of the address space, and the
  // caller runs as many drawings side by side as it has processors.
  mallopt(M_ARENA_MAX, 1);
  setenv("RAYON_NUM_THREADS", "1", 1);
  // The processor time bounds a drawing whose parent is gone; the parent's clock bounds the rest.
  const rlim_t cpu = static_cast<rlim_t>(std::ceil(seconds)) + 1;
  // Rounded up with a second to spare: 2.5 s becomes 4, 20 s becomes 21.
  rlimit cpuLimit{cpu, cpu};
  setrlimit(RLIMIT_CPU, &cpuLimit);
#if TALES_BOUNDED_ADDRESSES
  // MiB to bytes: 1024 << 20 is 1073741824.
  const rlim_t room = static_cast<rlim_t>(memory) << 20;
  rlimit memoryLimit{room, room};
  setrlimit(RLIMIT_AS, &memoryLimit);
#endif
  const fs::path file = words[0];
  // Runs after the limits are set, so checking the file is bounded too.
  Result<std::vector<std::string>> pictures = [&]() -> Result<std::vector<std::string>> {
    if (const Result<void> bounded = CheckSvgBounds(file); !bounded) return bounded.failure();
    return RasteriseSvgToPng(file, sizes, words[1] == "ink" ? SvgArea::Ink : SvgArea::Page);
  }();
  if (!pictures) {
    std::fprintf(stderr, "%s\n", pictures.error().c_str());
    return 1;
  }
  // One write may take only part of the bytes, so it goes on from where the last one ended.
  auto writeAll = [out](const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t wrote = write(out, bytes.data() + at, bytes.size() - at);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return false;
      at += static_cast<std::size_t>(wrote);
    }
    return true;
  };
  // Begins only once all the sizes are drawn, so a failed drawing writes no pictures.
  for (const std::string& picture : *pictures) {
    std::string length(kLengthBytes, '\0');
    for (std::size_t i = 0; i < kLengthBytes; ++i)
      length[i] = static_cast<char>((std::uint64_t{picture.size()} >> (8 * i)) & 0xff);
    if (!writeAll(length) || !writeAll(picture)) return 1;
  }
  return 0;
}

}  // namespace tales::render
