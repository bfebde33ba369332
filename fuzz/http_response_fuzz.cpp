// HTTP responses as the downloader reads them: the bytes answer its request from a server on the
// loopback address, which then closes the connection. Redirects are not followed, so no request
// ever leaves this machine.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "base/main_thread_queue.h"
#include "delivery/net/downloader.h"
#include "fuzz_input.h"

namespace {

// One listener and one detached thread serve every input of the run, one connection at a time;
// Answer swaps the bytes between downloads.
class OneAnswerServer {
 public:
  OneAnswerServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port is left at 0, so the system picks a free one and getsockname reads it back into
    // address. Listening starts before the thread does, so an early connection waits in the
    // backlog.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      std::abort();
    port_ = ntohs(address.sin_port);
    std::thread([this] { Serve(); }).detach();
  }

  int port() const { return port_; }
  void Answer(std::string bytes) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(bytes);
  }

 private:
  // Reads the request's head, sends the answer whole and closes.
  void Serve() {
    for (;;) {
      int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::string head;
      char buffer[4096];
      // The blank line may be split between two reads, so the search runs over everything gathered
      // so far. A client that closes or fails early ends the loop too.
      while (head.find("\r\n\r\n") == std::string::npos) {
        auto got = recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
      }
      std::string answer;
      {
        // The copy keeps the lock short: a send that blocks does not hold up Answer.
        std::lock_guard lock(mutex_);
        answer = answer_;
      }
      for (std::size_t sent = 0; sent < answer.size();) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has already hung up into an error return instead of a SIGPIPE that would end the
        // process.
        auto put = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
      }
      // Ending only the sending side marks the end of a body without a stated length. Reading on
      // until the client closes matters because closing with unread input can reset the connection
      // and lose the answer's tail.
      shutdown(client, SHUT_WR);
      while (recv(client, buffer, sizeof(buffer), 0) > 0) {
      }
      close(client);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static OneAnswerServer server;
  server.Answer(std::string(tales::fuzz::Text(data, size)));
  tales::net::DownloadRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/book.zip";
  request.destination = tales::fuzz::ScratchFolder() / "book.zip";
  request.connectTimeout = std::chrono::milliseconds(2000);
  request.readTimeout = std::chrono::milliseconds(2000);
  request.maxRedirects = 0;
  request.maxBytes = 1 << 20;
  request.durable = false;
  tales::MainThreadQueue queue;
  tales::net::Download download(queue, std::move(request));
  while (!download.done()) {
    queue.WaitForTask(std::chrono::milliseconds(50));
    queue.Drain();
  }
  const auto& result = *download.result();
  // Arbitrary bytes may end in any failure status; the one broken promise is success reported for
  // a code other than 200.
  if (result.status == tales::net::DownloadStatus::kOk && result.httpCode != 200) std::abort();
  return 0;
}
