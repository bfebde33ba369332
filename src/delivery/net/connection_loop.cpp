#include "delivery/net/connection_loop.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

namespace tales::net {
namespace {

// How long accepting pauses when the process has no descriptor left for a connection.
constexpr std::chrono::milliseconds kAcceptPause{100};

// Makes room for one more connection: ends the one that has waited longest among those that may
// give way. False when none may.
bool MakeRoom(std::vector<HttpConnection>& connections) {
  auto oldest = connections.end();
  for (auto it = connections.begin(); it != connections.end(); ++it)
    if (!it->refused() && it->mayGiveWay() &&
        (oldest == connections.end() || it->waitingSince() < oldest->waitingSince()))
      oldest = it;
  if (oldest == connections.end()) return false;
  oldest->TellTooSlow();
  connections.erase(oldest);
  return true;
}

// Accepts the connections waiting on the listener. Returns when accepting may go on: now, or
// after a pause when the process is out of descriptors (the listener would be ready at once
// again, and poll would spin).
Clock::time_point AcceptWaiting(int listener, std::vector<HttpConnection>& connections,
                                Clock::time_point now) {
  for (;;) {
    UniqueFd socket(accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!socket) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return now;
      if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
      return now + kAcceptPause;
    }
    // Answers go out whole or as a file's chunks; waiting to merge them would only add delay.
    int on = 1;
    setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    auto refused = static_cast<std::size_t>(std::count_if(
        connections.begin(), connections.end(), [](const auto& c) { return c.refused(); }));
    if (connections.size() - refused < kMaxConnections || MakeRoom(connections))
      connections.emplace_back(std::move(socket), now);
    else if (refused < kMaxRefused)
      connections.push_back(HttpConnection::Refused(std::move(socket), now));
  }
}

int MillisecondsUntil(Clock::time_point when, Clock::time_point now) {
  if (when == Clock::time_point::max()) return -1;
  auto left = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

}  // namespace

void ServeConnections(int listener, int stop, const Responder& respond) {
  std::vector<HttpConnection> connections;
  std::vector<pollfd> polled;
  auto acceptFrom = Clock::now();
  for (;;) {
    auto now = Clock::now();
    bool accepting = now >= acceptFrom;
    polled.assign({{stop, POLLIN, 0}, {listener, static_cast<short>(accepting ? POLLIN : 0), 0}});
    auto wake = accepting ? Clock::time_point::max() : acceptFrom;
    for (const auto& connection : connections) {
      polled.push_back({connection.fd(), connection.events(), 0});
      wake = std::min(wake, connection.deadline());
    }
    // poll fails only without memory or with a bad argument; serving then ends, as on Stop.
    if (poll(polled.data(), polled.size(), MillisecondsUntil(wake, now)) < 0 && errno != EINTR)
      return;
    if (polled[0].revents != 0) return;
    now = Clock::now();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < connections.size(); ++i) {
      auto revents = polled[i + 2].revents;
      auto& connection = connections[i];
      bool open = revents == 0 || connection.Handle(revents, respond, now);
      if (open && now >= connection.deadline()) {
        if (connection.mayGiveWay()) connection.TellTooSlow();
        open = false;
      }
      if (!open) continue;
      if (kept != i) connections[kept] = std::move(connection);
      ++kept;
    }
    connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(kept), connections.end());
    if ((polled[1].revents & POLLIN) != 0) acceptFrom = AcceptWaiting(listener, connections, now);
  }
}

}  // namespace tales::net
