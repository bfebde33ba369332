#pragma once
// A real HTTP server on loopback whose answers can be made to fail on purpose: error codes,
// connections cut in the middle of a body, bodies shorter than announced, corrupt bytes, and a
// body that trickles in slowly. One connection per request, closed after the answer.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tales::testing {

enum class Fault {
  kNone,
  kCutMidBody,  // announces the whole body, sends half of it, closes
  kShortBody,   // announces twice the body's length, sends the body, closes
  kCorrupt,     // the announced length, with one byte of the body changed
  kTrickle,     // a piece of the body (trickleBytes, one byte unless set) per trickle interval
};

struct Route {
  int status = 200;
  std::string body;
  Fault fault = Fault::kNone;
  std::vector<std::pair<std::string, std::string>> headers;  // extra ones, e.g. Location
  std::chrono::milliseconds trickleInterval{20};
  std::size_t trickleBytes = 1;
};

// A 200 answer carrying body, delivered with the fault.
Route Answer(std::string body, Fault fault = Fault::kNone,
             std::chrono::milliseconds trickleInterval = std::chrono::milliseconds(20),
             std::size_t trickleBytes = 1);
// An answer with that status and a short body.
Route Status(int status);
Route Redirect(int status, std::string location);

class FaultServer {
 public:
  FaultServer();  // listens on 127.0.0.1, on a free port
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  // Paths without a route answer 404.
  void Set(const std::string& path, Route route);
  // Every file under `folder` at its path within it, as a static server would serve the folder.
  void SetFolder(const std::filesystem::path& folder);
  std::string Url(const std::string& path) const;
  int port() const { return port_; }
  int RequestCount(const std::string& path) const;
  // Down, nothing listens on the port and connections are refused; back up, the same port
  // answers again. Returns once the change holds.
  void SetDown(bool down);

 private:
  void Accept();
  void Answer(int connection);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> wantDown_{false};
  std::atomic<bool> isDown_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// An address on loopback where nothing listens.
std::string UnusedLoopbackUrl(const std::string& path);

}  // namespace tales::testing
