#pragma once
// A plain TCP connection to a port on 127.0.0.1, for what an HTTP client library will not do:
// stay idle, send a broken or oversized request head, or read its answer slowly.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace tales::testing {

class LoopbackSocket {
 public:
  // A receiveBuffer above 0 shrinks the socket's receive buffer to about that many bytes, so
  // that the sender soon waits for a reader that does not read.
  explicit LoopbackSocket(int port, int receiveBuffer = 0);
  ~LoopbackSocket();
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool Send(std::string_view bytes);

  // An HTTP head: the bytes up to and with the empty line that ends it; empty when it does not
  // arrive within `bound`.
  std::string ReadHead(std::chrono::milliseconds bound);
  // The next `count` bytes, or fewer when the connection ends or `bound` passes between two.
  std::string Read(std::size_t count, std::chrono::milliseconds bound);

  struct Received {
    std::string bytes;
    bool closed = false;  // the peer closed the connection (or reset it)
  };
  // What arrives until the peer closes the connection, within `bound` in all. With a bound of 0
  // it tells without waiting whether the peer has closed it already.
  Received ReadUntilClosed(std::chrono::milliseconds bound);

 private:
  // Adds what arrives within `bound` to pending_; false when nothing does or the peer closed.
  bool Receive(std::chrono::milliseconds bound);

  int fd_ = -1;
  std::string pending_;  // received and not yet read
  bool closed_ = false;
};

// The status of an HTTP/1.1 response head, 0 when it is not one.
int ResponseStatus(const std::string& head);
// A field's value in a response head (the name as the server writes it), empty when absent.
std::string ResponseField(const std::string& head, const std::string& name);

}  // namespace tales::testing
