/*
 * Keeps one TCP connection and a buffer of bytes that have arrived but were not yet asked for. The
 * reading methods take from that buffer and call Receive for more; it polls before it reads, so a
 * silent peer costs no more than the bound. Once the peer has closed, further receiving fails at
 * once, while buffered bytes can still be read.
 */
#include "support/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace tales::testing {

LoopbackSocket::LoopbackSocket(int port, int receiveBuffer) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  // Set before connecting, so the window offered to the server is small from the start.
  if (receiveBuffer > 0)
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // Marking the descriptor -1 after closing it makes connected() false and keeps the destructor
  // from closing it twice.
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

LoopbackSocket::~LoopbackSocket() {
  if (fd_ >= 0) close(fd_);
}

bool LoopbackSocket::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the peer into an error result instead of a SIGPIPE that would end the test process.
    auto sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool LoopbackSocket::Receive(std::chrono::milliseconds bound) {
  if (closed_) return false;
  pollfd wait{fd_, POLLIN, 0};
  if (poll(&wait, 1, static_cast<int>(bound.count())) <= 0) return false;
  char buffer[64 * 1024];
  auto got = recv(fd_, buffer, sizeof(buffer), 0);
  // 0 is an orderly close and a negative result an error such as a reset; both count as closed. A
  // poll that times out does not.
  if (got <= 0) {
    closed_ = true;
    return false;
  }
  pending_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

// The bound applies to each wait, not to the whole head. Bytes after the empty line stay buffered
// for the next read.
std::string LoopbackSocket::ReadHead(std::chrono::milliseconds bound) {
  auto end = pending_.find("\r\n\r\n");
  while (end == std::string::npos) {
    if (!Receive(bound)) return {};
    end = pending_.find("\r\n\r\n");
  }
  auto head = pending_.substr(0, end + 4);
  pending_.erase(0, end + 4);
  return head;
}

std::string LoopbackSocket::Read(std::size_t count, std::chrono::milliseconds bound) {
  while (pending_.size() < count && Receive(bound)) {
  }
  auto bytes = pending_.substr(0, std::min(count, pending_.size()));
  pending_.erase(0, bytes.size());
  return bytes;
}

LoopbackSocket::Received LoopbackSocket::ReadUntilClosed(std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Clamped to 0 because poll takes a negative timeout as no limit at all.
    if (!Receive(std::max(left, std::chrono::milliseconds(0))) &&
        (closed_ || std::chrono::steady_clock::now() >= deadline))
      break;
  }
  Received received{std::move(pending_), closed_};
  pending_.clear();
  return received;
}

// The prefix is nine characters long, so "HTTP/1.1 404 Not Found" gives 404.
int ResponseStatus(const std::string& head) {
  return head.starts_with("HTTP/1.1 ") ? std::stoi(head.substr(9, 3)) : 0;
}

// The leading line break ties the name to the start of a line, so "Length" does not match inside
// "Content-Length".
std::string ResponseField(const std::string& head, const std::string& name) {
  auto at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  at += name.size() + 4;
  return head.substr(at, head.find("\r\n", at) - at);
}

}  // namespace tales::testing
