#pragma once
// Debian's nginx as a second, production-like static web server for tests and benchmarks: run
// unprivileged in the foreground, every file it writes inside one temporary folder, on a free
// loopback port.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tales::testing {

inline constexpr const char* kNginx = "/usr/sbin/nginx";

// True when the nginx program is installed.
bool HaveNginx();

class Nginx {
 public:
  // Serves `root`; "/old/NAME" redirects to "/books/NAME". `work` holds its configuration, logs
  // and temporary files.
  Nginx(const std::filesystem::path& work, const std::filesystem::path& root);
  ~Nginx();
  Nginx(const Nginx&) = delete;
  Nginx& operator=(const Nginx&) = delete;

  // Waits until it accepts connections; false if it exited or never did.
  bool WaitUntilReady();
  std::string Url(const std::string& path) const;
  // Its error log, for failure messages.
  std::string ErrorLog() const;

 private:
  std::filesystem::path work_;
  int port_;
  pid_t pid_ = -1;
};

// Lets the unprivileged user nginx answers as read `folder` and what lies under it.
void OpenToEveryone(const std::filesystem::path& folder);

}  // namespace tales::testing
