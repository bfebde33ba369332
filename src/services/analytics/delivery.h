#pragma once
// The delivery thread: sends the outbox front in batches and removes what the server took.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "services/analytics.h"
#include "services/analytics/http_poster.h"
#include "services/analytics/outbox.h"

namespace tales {

class AnalyticsDelivery {
 public:
  // Starts at once, so an outbox left from an earlier run goes out.
  AnalyticsDelivery(AnalyticsOutbox& outbox, const HttpEndpoint& endpoint,
                    const AnalyticsSettings& settings);
  // Returns once the thread has ended: at once while it waits, after cutting off a request in
  // flight, or when a connection attempt under way gives up.
  ~AnalyticsDelivery();
  AnalyticsDelivery(const AnalyticsDelivery&) = delete;
  AnalyticsDelivery& operator=(const AnalyticsDelivery&) = delete;

  // A new event is in the outbox.
  void Wake();

 private:
  enum class Outcome { Empty, Delivered, Failed };

  void Run();
  Outcome DeliverBatch();
  std::chrono::milliseconds RetryDelay(int failures) const;

  AnalyticsOutbox& outbox_;
  HttpPoster poster_;
  std::size_t batchSize_;
  std::chrono::milliseconds firstRetryDelay_;
  std::chrono::milliseconds maxRetryDelay_;

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool woken_ = true;
  bool ended_ = false;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace tales
