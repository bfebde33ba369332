#include "delivery/net/http_connection.h"

#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace tales::net {
namespace {

// The most one connection sends of a file before the others get their turn.
constexpr std::uint64_t kTurnBytes = 1 << 20;

bool WouldBlock() {
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

}  // namespace

HttpConnection::HttpConnection(UniqueFd socket, Clock::time_point now)
    : socket_(std::move(socket)), lastProgress_(now), waitingSince_(now) {}

HttpConnection HttpConnection::Refused(UniqueFd socket, Clock::time_point now) {
  HttpConnection connection(std::move(socket), now);
  connection.refused_ = true;
  connection.Begin(PlainText(503, "too many connections\n"), false, true);
  return connection;
}

Clock::time_point HttpConnection::deadline() const {
  auto idle = lastProgress_ + kIdleTimeout;
  return state_ == State::kReading ? std::min(idle, waitingSince_ + kHeadTimeout) : idle;
}

bool HttpConnection::mayGiveWay() const {
  return state_ == State::kReading && (!in_.empty() || answered_);
}

void HttpConnection::TellTooSlow() {
  if (in_.empty()) return;
  auto late = PlainText(408, "request head too slow\n");
  auto bytes = ResponseHead(late, true) + late.text;
  (void)send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

short HttpConnection::events() const {
  return state_ == State::kSending ? POLLOUT : POLLIN;
}

bool HttpConnection::Handle(short revents, const Responder& respond, Clock::time_point now) {
  if ((revents & (POLLERR | POLLNVAL)) != 0) return false;
  switch (state_) {
    case State::kReading:
      return Receive(now) && Advance(respond, now);
    case State::kSending:
      return Advance(respond, now);
    case State::kClosing:
      return Discard();
  }
  return false;
}

bool HttpConnection::Receive(Clock::time_point now) {
  // TakeRequest answers a full buffer, so there is always room here.
  char buffer[kMaxHeadBytes];
  auto got = recv(socket_.get(), buffer, kMaxHeadBytes - in_.size(), 0);
  if (got < 0) return WouldBlock();
  if (got == 0) return false;
  in_.append(buffer, static_cast<std::size_t>(got));
  lastProgress_ = now;
  return true;
}

bool HttpConnection::Advance(const Responder& respond, Clock::time_point now) {
  for (;;) {
    if (state_ == State::kReading && !TakeRequest(respond)) return true;
    switch (Send(now)) {
      case Sent::kFailed:
        return false;
      case Sent::kWaiting:
        return true;
      case Sent::kAll:
        break;
    }
    if (close_) {
      // Closing at once would reset the connection over request bytes still unread, and the
      // client could lose the answer; so the server stops sending and reads until the client
      // closes too, for no longer than the idle time.
      shutdown(socket_.get(), SHUT_WR);
      state_ = State::kClosing;
      return true;
    }
    state_ = State::kReading;
    waitingSince_ = now;
    answered_ = true;
  }
}

// Starts the answer to the request at the front of in_; false while its head is incomplete.
bool HttpConnection::TakeRequest(const Responder& respond) {
  // Empty lines before a request line are allowed, as some clients send one after a body.
  while (in_.starts_with("\r\n")) {
    in_.erase(0, 2);
    scanned_ = 0;
    lineScanned_ = 0;
  }
  // Only what came since the last look is searched, so a line that trickles in costs no more
  // than its length.
  auto lineEnd = in_.find("\r\n", lineScanned_);
  if ((lineEnd == std::string::npos ? in_.size() : lineEnd) > kMaxRequestLineBytes) {
    Begin(PlainText(414, "request target too long\n"), false, true);
    return true;
  }
  lineScanned_ = lineEnd != std::string::npos ? lineEnd : in_.empty() ? 0 : in_.size() - 1;
  auto end = in_.find("\r\n\r\n", scanned_);
  if (end == std::string::npos) {
    if (in_.size() >= kMaxHeadBytes) {
      Begin(PlainText(431, "request head too large\n"), false, true);
      return true;
    }
    scanned_ = in_.size() < 3 ? 0 : in_.size() - 3;
    return false;
  }
  auto request = ParseRequestHead(std::string_view(in_).substr(0, end));
  in_.erase(0, end + 4);
  scanned_ = 0;
  lineScanned_ = 0;
  if (!request) {
    Begin(PlainText(400, "bad request\n"), false, true);
    return true;
  }
  // A request's body is not read, so the next request could not be found after it.
  Begin(respond(*request), request->method == "HEAD", !request->keepAlive || request->hasBody);
  return true;
}

void HttpConnection::Begin(Response response, bool headOnly, bool close) {
  out_ = ResponseHead(response, close);
  sent_ = 0;
  if (!headOnly) out_ += response.text;
  file_ = headOnly ? UniqueFd() : std::move(response.file);
  fileAt_ = static_cast<off_t>(response.first);
  fileLeft_ = file_ ? response.length : 0;
  close_ = close;
  if (close) in_.clear();
  state_ = State::kSending;
}

HttpConnection::Sent HttpConnection::Send(Clock::time_point now) {
  while (sent_ < out_.size()) {
    // Held back until the file's first bytes follow, so a small answer leaves in one packet.
    int more = fileLeft_ > 0 ? MSG_MORE : 0;
    auto put = send(socket_.get(), out_.data() + sent_, out_.size() - sent_, MSG_NOSIGNAL | more);
    if (put < 0) return WouldBlock() ? Sent::kWaiting : Sent::kFailed;
    sent_ += static_cast<std::size_t>(put);
    lastProgress_ = now;
  }
  if (fileLeft_ > 0) {
    auto put = sendfile(socket_.get(), file_.get(), &fileAt_, std::min(fileLeft_, kTurnBytes));
    if (put < 0) return WouldBlock() ? Sent::kWaiting : Sent::kFailed;
    // The file shrank while being sent: the length announced cannot be kept, so the connection
    // ends and the client sees the answer is short.
    if (put == 0) return Sent::kFailed;
    fileLeft_ -= static_cast<std::uint64_t>(put);
    lastProgress_ = now;
    // The rest when the socket takes more, after the other connections' turns.
    if (fileLeft_ > 0) return Sent::kWaiting;
  }
  file_.reset();
  out_.clear();
  return Sent::kAll;
}

// Reads and drops what the client still sends after the last answer; false once it closes.
bool HttpConnection::Discard() {
  char buffer[kMaxHeadBytes];
  auto got = recv(socket_.get(), buffer, sizeof(buffer), 0);
  return got > 0 || (got < 0 && WouldBlock());
}

}  // namespace tales::net
