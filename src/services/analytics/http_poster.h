#pragma once
// Posts JSON bodies to one HTTP(S) endpoint; used by the delivery thread only, except Stop.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
class Client;
}

namespace tales {

struct HttpEndpoint {
  std::string origin;  // "http://host:port" or "https://host"
  std::string target;  // path and query, at least "/"
};

// None unless the address is http:// or https://, a host (name, IPv4 or [IPv6]), an optional
// port and an optional path; no user part, no spaces.
std::optional<HttpEndpoint> ParseHttpEndpoint(std::string_view url);

class HttpPoster {
 public:
  // The first timeout bounds connecting, the second sending and waiting for the answer, each.
  HttpPoster(const HttpEndpoint& endpoint, std::chrono::milliseconds connectTimeout,
             std::chrono::milliseconds requestTimeout);
  ~HttpPoster();
  HttpPoster(const HttpPoster&) = delete;
  HttpPoster& operator=(const HttpPoster&) = delete;

  // True when the server answered 2xx.
  bool Post(const std::string& jsonBody);
  // From any thread: cuts off a request in flight (waiting for a connection attempt under way
  // to end first) and refuses later ones.
  void Stop();

 private:
  std::string target_;
  std::unique_ptr<httplib::Client> client_;
  std::atomic<bool> stopped_{false};
};

}  // namespace tales
