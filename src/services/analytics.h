#pragma once
// The two analytics services: attribution events (a name and ordered text parameters) and
// product events (a name). Every event is appended to an outbox file and, when an endpoint is
// configured, delivered in the background; the caller never waits for the network.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tales {

// Keys in the order given.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

enum class AnalyticsService { Attribution, Product };

struct AnalyticsEvent {
  AnalyticsService service = AnalyticsService::Attribution;
  std::string name;
  AnalyticsParameters parameters;  // empty for product events
  std::int64_t time = 0;           // Unix seconds

  bool operator==(const AnalyticsEvent&) const = default;
};

// The outbox file in the analytics folder: one event per line, oldest first.
inline constexpr const char* kAnalyticsOutboxName = "analytics-outbox.jsonl";

struct AnalyticsSettings {
  std::filesystem::path folder;  // holds the outbox; created when the first event is stored
  // An http:// or https:// address that takes a POST of a JSON array of events and answers
  // 2xx once it has them. Empty: nothing leaves the device. Any other address is ignored with
  // a log line.
  std::string endpoint;
  std::function<std::int64_t()> clock;  // Unix seconds; empty means the system clock
  // Told of each event once it is in the outbox, on the main thread (a front end may show it).
  std::function<void(const AnalyticsEvent&)> onStored;

  std::size_t batchSize = 100;
  // Events that would grow the outbox past this are dropped with a log line.
  std::size_t maxOutboxBytes = 8 << 20;
  // Failed deliveries are retried with doubling delays, never longer than the last.
  std::chrono::milliseconds firstRetryDelay{1000};
  std::chrono::milliseconds maxRetryDelay{60000};
  // Connecting is bounded by the first, sending and waiting for the answer by the second.
  // Shutdown waits at most for a connection attempt under way.
  std::chrono::milliseconds connectTimeout{3000};
  std::chrono::milliseconds requestTimeout{10000};
};

class AnalyticsOutbox;
class AnalyticsDelivery;

class Analytics {
 public:
  // Not set up: events are dropped.
  Analytics();
  // Starts delivering what an earlier run left in the outbox at once. The settings must name a
  // folder.
  explicit Analytics(AnalyticsSettings settings);
  // Stops delivery; a request in flight is cut off and its events stay in the outbox.
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Main thread. Appends to the outbox and wakes the delivery; a failure to store is logged.
  void SendAttributionEvent(std::string_view name, const AnalyticsParameters& parameters);
  void SendProductEvent(std::string_view name);

 private:
  void Store(AnalyticsEvent event);

  std::function<std::int64_t()> clock_;
  std::function<void(const AnalyticsEvent&)> onStored_;
  std::unique_ptr<AnalyticsOutbox> outbox_;      // none when not set up
  std::unique_ptr<AnalyticsDelivery> delivery_;  // none without an endpoint; stops first
};

}  // namespace tales
