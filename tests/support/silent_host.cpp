/*
 * Accepts connections on a background thread and keeps them open without reading or writing. The
 * thread starts last in the constructor, when the listener is ready. The destructor raises
 * stopping_, joins the thread and only then closes the descriptors, so none is closed while the
 * thread may use it.
 */
#include "support/silent_host.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace tales::testing {

SilentHost::SilentHost(int port) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("cannot make a socket");
  // The connections of an earlier host on the port may linger in TIME_WAIT.
  const int reuse = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  socklen_t length = sizeof(address);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 64) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener_);
    throw std::runtime_error("cannot listen on loopback");
  }
  // For port 0 the kernel chooses the port at bind, so the real number comes from getsockname.
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

SilentHost::~SilentHost() {
  stopping_ = true;
  acceptor_.join();
  close(listener_);
  for (int connection : held_)
    close(connection);
}

std::string SilentHost::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void SilentHost::Accept() {
  while (!stopping_) {
    pollfd wait{listener_, POLLIN, 0};
    // The 20 ms limit lets the loop look at stopping_ again; a blocking accept with no client
    // would leave the destructor stuck in join.
    if (poll(&wait, 1, 20) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(mutex_);
    held_.push_back(connection);
    ++accepted_;
  }
}

}  // namespace tales::testing
