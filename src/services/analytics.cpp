/*
 * Gives each event its time, encodes it as one line and appends it to the outbox, from where a
 * background thread sends it on. Both send methods meet in Store, which works on the caller's
 * thread. What a call achieves depends on what the constructor built: without an outbox nothing
 * happens, and with an outbox but no delivery events only gather on disk.
 */
#include "services/analytics.h"

#include <cassert>
#include <exception>

#include "base/log.h"
#include "services/analytics/delivery.h"
#include "services/analytics/event_json.h"
#include "services/analytics/outbox.h"

namespace tales {
namespace {

std::int64_t SystemUnixSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Analytics::Analytics() = default;

Analytics::Analytics(AnalyticsSettings settings)
    : clock_(settings.clock ? std::move(settings.clock) : SystemUnixSeconds),
      onStored_(std::move(settings.onStored)) {
  assert(!settings.folder.empty() && "analytics needs a folder for its outbox");
  outbox_ = std::make_unique<AnalyticsOutbox>(settings.folder, settings.maxOutboxBytes);
  if (settings.endpoint.empty()) return;
  auto endpoint = ParseHttpEndpoint(settings.endpoint);
  if (!endpoint) {
    Log("Analytics endpoint ignored: not an http:// or https:// address");
    return;
  }
  // The delivery keeps a reference to the outbox, so the outbox is built first and, as the earlier
  // member, destroyed last.
  delivery_ = std::make_unique<AnalyticsDelivery>(*outbox_, *endpoint, settings);
}

Analytics::~Analytics() = default;

void Analytics::SendAttributionEvent(std::string_view name, const AnalyticsParameters& parameters) {
  Store({AnalyticsService::Attribution, std::string(name), parameters, 0});
}

void Analytics::SendProductEvent(std::string_view name) {
  Store({AnalyticsService::Product, std::string(name), {}, 0});
}

void Analytics::Store(AnalyticsEvent event) {
  if (!outbox_) return;
  event.time = clock_();
  if (const Result<void> stored = outbox_->Append(EncodeEvent(event)); !stored) {
    Log("Analytics event not stored: " + stored.error());
    return;
  }
  // Comes after the append, so the thread finds the new line when it reads the file.
  if (delivery_) delivery_->Wake();
  if (onStored_) onStored_(event);
}

}  // namespace tales
