// Loaded into a real program with LD_PRELOAD, it ends that program at once, as a kill would, right
// after a rename that moves the path named by TALES_KILL_AFTER_RENAME or moves something onto it.
// It shows what a run killed at that moment leaves behind.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

bool Watched(const char* from, const char* to) {
  const char* path = getenv("TALES_KILL_AFTER_RENAME");
  return path != nullptr && (strcmp(from, path) == 0 || strcmp(to, path) == 0);
}

void EndIfWatched(int result, const char* from, const char* to) {
  if (result == 0 && Watched(from, to)) kill(getpid(), SIGKILL);
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  const int result = real(from, to);
  EndIfWatched(result, from, to);
  return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) {
  using Rename = int (*)(int, const char*, int, const char*, unsigned int);
  static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat2"));
  const int result = real(fromFolder, from, toFolder, to, flags);
  EndIfWatched(result, from, to);
  return result;
}
