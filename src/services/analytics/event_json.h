#pragma once
// One event as one line of JSON, the form of the outbox and of the delivered batches.

#include <optional>
#include <string>
#include <string_view>

#include "services/analytics.h"

namespace tales {

// {"service":..., "name":..., "parameters":{...}, "time":...} on one line, parameters in their
// order. Text that is not valid UTF-8 is written with replacement characters.
std::string EncodeEvent(const AnalyticsEvent& event);
// None when the line is not an event of that shape.
std::optional<AnalyticsEvent> DecodeEvent(std::string_view line);

}  // namespace tales
