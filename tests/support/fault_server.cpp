/*
 * Serves canned routes over plain sockets. One acceptor thread owns the listening socket and
 * starts a thread per connection, which reads the request's path, copies its route under the mutex
 * and sends the answer with the route's fault. SetDown and the destructor only set flags that the
 * acceptor polls, so the socket is opened and closed in one place while it runs. The mutex guards
 * the routes, the request counts and the adding of connection threads.
 */
#include "support/fault_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"

namespace tales::testing {
namespace {

// On *port, or on a free one when it is 0; *port is then the one taken.
int ListenOnLoopback(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("cannot make a socket");
  int reuse = 1;
  // Lets the port be bound again while old connections on it linger in TIME_WAIT, which coming
  // back up after SetDown relies on.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(*port));
  socklen_t length = sizeof(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd, 64) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("cannot listen on loopback");
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// send may take only part of the bytes, so it goes on with the rest. MSG_NOSIGNAL turns a client
// that hung up into a false here instead of a SIGPIPE that ends the process.
bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    auto sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// The request's path, or empty when no complete request head arrives in time.
std::string ReadRequestPath(int fd) {
  std::string head;
  char buffer[4096];
  // The head may arrive in pieces; the size limit ends the loop for a client that never sends the
  // blank line.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 5000) <= 0) return {};
    auto got = recv(fd, buffer, sizeof(buffer), 0);
    if (got <= 0) return {};
    head.append(buffer, static_cast<std::size_t>(got));
  }
  auto first = head.find(' ');
  auto second = head.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return {};
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so this takes 2 characters from 4: "/a".
  return head.substr(first + 1, second - first - 1);
}

std::string Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

Route Answer(std::string body, Fault fault, std::chrono::milliseconds trickleInterval,
             std::size_t trickleBytes) {
  Route route;
  route.body = std::move(body);
  route.fault = fault;
  route.trickleInterval = trickleInterval;
  // With a step of 0 the trickle loop would never move forward.
  route.trickleBytes = std::max<std::size_t>(trickleBytes, 1);
  return route;
}

Route Status(int status) {
  Route route;
  route.status = status;
  route.body = Reason(status) + "\n";
  return route;
}

Route Redirect(int status, std::string location) {
  auto route = Status(status);
  route.headers.emplace_back("Location", std::move(location));
  return route;
}

FaultServer::FaultServer() {
  // Listening starts before the thread does, so port_ is known and clients can connect once the
  // constructor returns.
  listener_ = ListenOnLoopback(&port_);
  acceptor_ = std::thread([this] { Accept(); });
}

FaultServer::~FaultServer() {
  stopping_ = true;
  // The acceptor is joined first, since it adds to connections_; after that the list can be walked
  // without the lock. Holding the mutex while joining would deadlock with a connection waiting for
  // it in Answer.
  acceptor_.join();
  for (auto& connection : connections_)
    connection.join();
  if (listener_ >= 0) close(listener_);
}

void FaultServer::Set(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

void FaultServer::SetFolder(const std::filesystem::path& folder) {
  // A file at folder/a/b.png gets the route "/a/b.png". Answer is qualified below because the
  // private member of that name hides the free function.
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
    if (item.is_regular_file())
      Set("/" + item.path().lexically_relative(folder).generic_string(),
          tales::testing::Answer(ReadFile(item.path())));
}

std::string FaultServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int FaultServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

void FaultServer::SetDown(bool down) {
  // Only asks for the change; the loop below waits until the acceptor has made it.
  wantDown_ = down;
  while (isDown_ != down)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FaultServer::Accept() {
  while (!stopping_) {
    if (wantDown_ != isDown_) {
      if (wantDown_) {
        close(listener_);
        listener_ = -1;
      } else {
        // port_ still holds the number from the first time, so the same port is taken and earlier
        // URLs stay valid.
        listener_ = ListenOnLoopback(&port_);
      }
      isDown_ = wantDown_.load();
    }
    if (listener_ < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    pollfd wait{listener_, POLLIN, 0};
    // The short timeout lets the loop notice stopping_ and wantDown_ when no client connects.
    if (poll(&wait, 1, 20) <= 0) continue;
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, connection] {
      Answer(connection);
      close(connection);
    });
  }
}

void FaultServer::Answer(int connection) {
  auto path = ReadRequestPath(connection);
  if (path.empty()) return;
  Route route;
  {
    std::lock_guard lock(mutex_);
    // Counted before the route is looked up, so requests answered with 404 count as well.
    ++requests_[path];
    auto it = routes_.find(path);
    if (it == routes_.end()) {
      route.status = 404;
      route.body = "no route\n";
    } else {
      // A copy, so the slow sending runs without the lock, Set may replace the route meanwhile,
      // and corrupting the body leaves the stored one whole.
      route = it->second;
    }
  }
  auto& body = route.body;
  // A body of 100 bytes is announced as 200 for kShortBody, so the client still waits for more
  // when the connection closes.
  auto announced = route.fault == Fault::kShortBody ? body.size() * 2 : body.size();
  std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) +
                     "\r\nContent-Length: " + std::to_string(announced) +
                     "\r\nConnection: close\r\n";
  for (const auto& [name, value] : route.headers)
    head += name + ": " + value + "\r\n";
  head += "\r\n";
  if (!SendAll(connection, head)) return;
  switch (route.fault) {
    case Fault::kNone:
    case Fault::kShortBody:
      SendAll(connection, body);
      break;
    case Fault::kCutMidBody:
      SendAll(connection, std::string_view(body).substr(0, body.size() / 2));
      break;
    case Fault::kCorrupt:
      // XOR with a nonzero value changes the middle byte whatever it was, while the length stays
      // as announced.
      if (!body.empty()) body[body.size() / 2] = static_cast<char>(body[body.size() / 2] ^ 0x5a);
      SendAll(connection, body);
      break;
    case Fault::kTrickle:
      // A body of 10 bytes in steps of 4 goes out as 4, 4 and 2; substr cuts the last piece to
      // what is left.
      for (std::size_t at = 0; at < body.size(); at += route.trickleBytes) {
        if (!SendAll(connection, std::string_view(body).substr(at, route.trickleBytes))) break;
        // Small steps, so a stopping server does not wait out a long interval.
        auto until = std::chrono::steady_clock::now() + route.trickleInterval;
        while (!stopping_ && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (stopping_) break;
      }
      break;
  }
}

std::string UnusedLoopbackUrl(const std::string& path) {
  int port = 0;
  // The port is taken only to learn a free number and is given up at once, so connecting to it is
  // refused.
  close(ListenOnLoopback(&port));
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace tales::testing
