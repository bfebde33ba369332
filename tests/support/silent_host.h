#pragma once
// A content host that is there and never answers: it listens on loopback, accepts every
// connection and holds it open without sending a byte, as a server hung behind a firewall or a
// captive portal does. Requests to it wait for their own timeouts.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tales::testing {

class SilentHost {
 public:
  // On 127.0.0.1, on the port (a free one for 0): a host that answered there before can be
  // replaced by one that does not.
  explicit SilentHost(int port = 0);
  ~SilentHost();
  SilentHost(const SilentHost&) = delete;
  SilentHost& operator=(const SilentHost&) = delete;

  std::string Url(const std::string& path) const;
  // Connections accepted so far; each is still held open.
  int accepted() const { return accepted_; }

 private:
  void Accept();

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::mutex mutex_;
  std::vector<int> held_;
  std::thread acceptor_;
};

}  // namespace tales::testing
