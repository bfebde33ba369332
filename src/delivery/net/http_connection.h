#pragma once
// One client's connection to the server, on a non-blocking socket polled by the server's thread.
// It reads a request head, has it answered, sends the answer as fast as the socket takes it and
// keeps the rest for later, then reads the next request. Its memory stays bounded: the head it
// holds is capped, and a file's bytes go from the file to the socket as the socket drains.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "delivery/net/http_request.h"
#include "delivery/net/http_response.h"
#include "delivery/net/unique_fd.h"

namespace tales::net {

// A request head longer than this is answered 431 and ends the connection; a request line
// longer than the other, 414.
inline constexpr std::size_t kMaxHeadBytes = 16 * 1024;
inline constexpr std::size_t kMaxRequestLineBytes = 8 * 1024;
// A connection that moves no byte for this long is closed: one waiting for a request, one
// stuck in the middle of its head, or a reader that takes nothing of its answer.
inline constexpr std::chrono::seconds kIdleTimeout{5};
// A whole request head must come within this, however steadily its bytes trickle in.
inline constexpr std::chrono::seconds kHeadTimeout{10};

using Clock = std::chrono::steady_clock;
using Responder = std::function<Response(const RequestHead&)>;

class HttpConnection {
 public:
  HttpConnection(UniqueFd socket, Clock::time_point now);
  // A connection there is no room for: answered 503 at once, then closed once the client has
  // sent what it meant to, so that the answer is not lost to a reset.
  static HttpConnection Refused(UniqueFd socket, Clock::time_point now);

  int fd() const { return socket_.get(); }
  bool refused() const { return refused_; }
  // What to poll the socket for.
  short events() const;
  // When it is closed unless a byte moves before, or its request's head comes whole.
  Clock::time_point deadline() const;
  // It waits for a request after part of one, or after an answer, so another connection may
  // take its place when there is no room; since when it waits.
  bool mayGiveWay() const;
  Clock::time_point waitingSince() const { return waitingSince_; }
  // Before it is closed for giving way or for its head's time: a client that sent part of a
  // request is told that it came too slowly (408).
  void TellTooSlow();
  // Acts on what poll reported for the socket; false when the connection is over.
  bool Handle(short revents, const Responder& respond, Clock::time_point now);

 private:
  enum class State { kReading, kSending, kClosing };
  enum class Sent { kAll, kWaiting, kFailed };

  bool Receive(Clock::time_point now);
  bool Advance(const Responder& respond, Clock::time_point now);
  bool TakeRequest(const Responder& respond);
  void Begin(Response response, bool headOnly, bool close);
  Sent Send(Clock::time_point now);
  bool Discard();

  UniqueFd socket_;
  State state_ = State::kReading;
  Clock::time_point lastProgress_;
  Clock::time_point waitingSince_;  // for the request being read
  bool answered_ = false;           // it has had an answer
  bool refused_ = false;
  std::string in_;               // received bytes not yet taken as a request
  std::size_t scanned_ = 0;      // no head ends before this offset of in_
  std::size_t lineScanned_ = 0;  // nor its request line
  std::string out_;              // the answer's head, and its body when held in memory
  std::size_t sent_ = 0;         // of out_
  UniqueFd file_;                // the answer's body when it comes from a file
  off_t fileAt_ = 0;
  std::uint64_t fileLeft_ = 0;
  bool close_ = false;  // the connection ends after this answer
};

}  // namespace tales::net
