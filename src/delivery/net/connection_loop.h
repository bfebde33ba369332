#pragma once
// The connections of a listening socket, all served from the calling thread: poll() over
// non-blocking sockets, so an idle or slow client holds no thread and delays no other.

#include <cstddef>

#include "delivery/net/http_connection.h"

namespace tales::net {

// Connections served at once. When they are all taken, a new connection takes the place of the
// one that has waited longest on a request it has only begun or not yet sent again after an
// answer; when none of them may give way, it is answered 503, as long as no more than
// kMaxRefused are being answered so, and closed. Both ends of a loopback connection may live in
// one process, and this keeps them well within the usual limit of 1024 descriptors.
inline constexpr std::size_t kMaxConnections = 256;
inline constexpr std::size_t kMaxRefused = 64;

// Serves every connection the non-blocking `listener` accepts, answering requests with
// `respond`, until `stop` becomes readable; then closes them all and returns.
void ServeConnections(int listener, int stop, const Responder& respond);

}  // namespace tales::net
