#include "services/analytics/delivery.h"

#include <algorithm>
#include <exception>
#include <string>

#include "services/analytics/event_json.h"

namespace tales {

AnalyticsDelivery::AnalyticsDelivery(AnalyticsOutbox& outbox, const HttpEndpoint& endpoint,
                                     const AnalyticsSettings& settings)
    : outbox_(outbox),
      poster_(endpoint, settings.connectTimeout, settings.requestTimeout),
      batchSize_(std::max<std::size_t>(settings.batchSize, 1)),
      firstRetryDelay_(std::max(settings.firstRetryDelay, std::chrono::milliseconds(1))),
      maxRetryDelay_(std::max(settings.maxRetryDelay, firstRetryDelay_)),
      thread_([this] { Run(); }) {}

AnalyticsDelivery::~AnalyticsDelivery() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  changed_.notify_all();
  // A request may begin just after a stop found nothing to cut off, so stop until the thread
  // says it has ended.
  while (!ended_) {
    lock.unlock();
    poster_.Stop();
    lock.lock();
    changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return ended_; });
  }
  lock.unlock();
  thread_.join();
}

void AnalyticsDelivery::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

void AnalyticsDelivery::Run() {
  std::unique_lock lock(mutex_);
  int failures = 0;
  while (!stopping_) {
    if (!woken_) {
      changed_.wait(lock, [this] { return stopping_ || woken_; });
      continue;
    }
    woken_ = false;
    lock.unlock();
    Outcome outcome = DeliverBatch();
    lock.lock();
    if (outcome == Outcome::Empty) {
      failures = 0;
    } else if (outcome == Outcome::Delivered) {
      failures = 0;
      woken_ = true;  // there may be more
    } else {
      // New events wait for the retry with the rest.
      changed_.wait_for(lock, RetryDelay(++failures), [this] { return stopping_; });
      woken_ = true;
    }
  }
  ended_ = true;
  changed_.notify_all();
}

AnalyticsDelivery::Outcome AnalyticsDelivery::DeliverBatch() {
  const auto lines = outbox_.Front(batchSize_);
  if (!lines) return Outcome::Failed;
  if (lines->empty()) return Outcome::Empty;
  std::string body;
  for (const auto& line : *lines) {
    // A line that is not an event cannot be delivered; it leaves with its batch.
    if (auto event = DecodeEvent(line)) body += (body.empty() ? "[" : ",") + EncodeEvent(*event);
  }
  if (!body.empty() && !poster_.Post(body + "]")) return Outcome::Failed;
  // Only this thread removes lines, and only from the front, so these are still the first.
  return outbox_.DropFront(lines->size()) ? Outcome::Delivered : Outcome::Failed;
}

std::chrono::milliseconds AnalyticsDelivery::RetryDelay(int failures) const {
  auto delay = firstRetryDelay_;
  for (int i = 1; i < failures && delay < maxRetryDelay_; ++i)
    delay *= 2;
  return std::min(delay, maxRetryDelay_);
}

}  // namespace tales
