/*
 * Turns events into single JSON lines and back. Encoding accepts whatever text it gets, while
 * decoding is strict: a missing field, a wrong type or an unknown service makes the whole line
 * count as no event.
 */
#include "services/analytics/event_json.h"

#include "base/json_depth.h"

#include <nlohmann/json.hpp>

namespace tales {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kAttribution = "attribution";
constexpr const char* kProduct = "product";

}  // namespace

std::string EncodeEvent(const AnalyticsEvent& event) {
  // The ordered JSON type keeps insertion order. A repeated key keeps its first place but takes
  // the last value: a=1, b=2, a=3 gives a=3, b=2.
  Json parameters = Json::object();
  for (const auto& [key, value] : event.parameters)
    parameters[key] = value;
  Json line = {
      {"service", event.service == AnalyticsService::Attribution ? kAttribution : kProduct},
      {"name", event.name},
      {"parameters", std::move(parameters)},
      {"time", event.time},
  };
  // An indent of -1 puts everything on one line, and line breaks inside text are escaped, so the
  // outbox can split events at line breaks.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<AnalyticsEvent> DecodeEvent(std::string_view line) {
  Json json;
  try {
    // With exceptions off, a syntax error gives a discarded value, which is not an object and is
    // refused below.
    json = Json::parse(line, JsonDepthLimit(""), false);
  } catch (const DataError&) {
    return std::nullopt;
  }
  if (!json.is_object()) return std::nullopt;
  auto service = json.find("service");
  auto name = json.find("name");
  auto parameters = json.find("parameters");
  auto time = json.find("time");
  if (service == json.end() || name == json.end() || parameters == json.end() ||
      time == json.end() || !service->is_string() || !name->is_string() ||
      !parameters->is_object() || !time->is_number_integer())
    return std::nullopt;

  AnalyticsEvent event;
  if (*service == kAttribution)
    event.service = AnalyticsService::Attribution;
  else if (*service == kProduct)
    event.service = AnalyticsService::Product;
  else
    return std::nullopt;
  event.name = name->get<std::string>();
  for (const auto& [key, value] : parameters->items()) {
    if (!value.is_string()) return std::nullopt;
    event.parameters.emplace_back(key, value.get<std::string>());
  }
  event.time = time->get<std::int64_t>();
  return event;
}

}  // namespace tales
