/*
 * Splits an address into origin and target, and posts JSON to it through one client kept for the
 * life of the poster. Stop is final: the flag it sets is not cleared again.
 */
#include "services/analytics/http_poster.h"

#include <httplib.h>

#include <regex>

namespace tales {

std::optional<HttpEndpoint> ParseHttpEndpoint(std::string_view url) {
  // Group 1 is the scheme, host and port, group 2 the path and query. A fragment is matched
  // outside both groups and so dropped.
  static const std::regex pattern(
      R"(^(https?://(?:[A-Za-z0-9.-]+|\[[0-9A-Fa-f:.]+\])(?::[0-9]{1,5})?)([/?][^\s#]*)?(?:#\S*)?$)");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_match(url.begin(), url.end(), match, pattern)) return std::nullopt;
  std::string target = match[2].str();
  // "?a=1" becomes "/?a=1", and an empty target becomes "/".
  if (target.empty() || target.front() == '?') target = '/' + target;
  return HttpEndpoint{match[1].str(), std::move(target)};
}

HttpPoster::HttpPoster(const HttpEndpoint& endpoint, std::chrono::milliseconds connectTimeout,
                       std::chrono::milliseconds requestTimeout)
    : target_(endpoint.target), client_(std::make_unique<httplib::Client>(endpoint.origin)) {
  client_->set_connection_timeout(connectTimeout);
  client_->set_read_timeout(requestTimeout);
  client_->set_write_timeout(requestTimeout);
}

HttpPoster::~HttpPoster() = default;

bool HttpPoster::Post(const std::string& jsonBody) {
  if (stopped_) return false;
  auto result = client_->Post(target_, jsonBody, "application/json");
  return result && result->status >= 200 && result->status < 300;
}

void HttpPoster::Stop() {
  // Set before the client is stopped, so a Post that starts afterwards is refused instead of
  // opening a new request.
  stopped_ = true;
  client_->stop();
}

}  // namespace tales
