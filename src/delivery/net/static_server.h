#pragma once
// A folder served over HTTP: GET and HEAD of its files, with byte ranges and content types.
// No request reaches anything outside the folder, also not through a symbolic link. One thread
// serves every connection (see connection_loop.h), so idle or slow clients stall no other.

#include <filesystem>
#include <string>
#include <thread>

#include "base/errors.h"
#include "delivery/net/unique_fd.h"

namespace tales::net {

class StaticServer {
 public:
  explicit StaticServer(std::filesystem::path root);
  ~StaticServer();  // stops
  StaticServer(const StaticServer&) = delete;
  StaticServer& operator=(const StaticServer&) = delete;

  // Listens on host and port (0 picks a free one) and serves from a thread of its own. Fails
  // when the folder is missing, the address cannot be bound, or it already runs.
  Result<void> Start(const std::string& host, int port);
  // Closes every connection, also those in the middle of an answer, and waits for the thread;
  // does nothing when not running.
  void Stop();

  int port() const { return port_; }  // the port listened on, 0 when not running
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  UniqueFd stop_;  // an eventfd; written to, it ends the serving thread
  std::thread thread_;
  int port_ = 0;
};

// The content type answered for a file name: by extension, "application/octet-stream" when
// the extension is unknown.
std::string ContentTypeFor(const std::filesystem::path& file);

}  // namespace tales::net
