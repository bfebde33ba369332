#pragma once
// A folder served over HTTP: GET and HEAD of its files, with byte ranges and content types.
// No request reaches anything outside the folder, also not through a symbolic link.

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "base/errors.h"

namespace httplib {
class Server;
}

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
  // Waits for the requests being answered; does nothing when not running.
  void Stop();

  int port() const { return port_; }  // the port listened on, 0 when not running
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

// The content type answered for a file name: by extension, "application/octet-stream" when
// the extension is unknown.
std::string ContentTypeFor(const std::filesystem::path& file);

}  // namespace tales::net
