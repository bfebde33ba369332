#pragma once
// The connections of a listening socket, all served from the calling thread: poll() over
// non-blocking sockets, so an idle or slow client holds no thread and delays no other.

#include <cstddef>

#include "delivery/net/http_connection.h"

namespace tales::net {

// Connections beyond this many are answered 503 and closed at once. Both ends of a loopback
// connection may live in one process, and this keeps them well within the usual limit of 1024
// descriptors.
inline constexpr std::size_t kMaxConnections = 256;

// Serves every connection the non-blocking `listener` accepts, answering requests with
// `respond`, until `stop` becomes readable; then closes them all and returns.
void ServeConnections(int listener, int stop, const Responder& respond);

}  // namespace tales::net
