#pragma once
// An event entry, as the start-up controller lists them in its scene data.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/type_registry.h"

namespace tales {

struct EventData {
  static constexpr const char* kTypeName = "EventData";

  std::optional<std::string> title;
  std::int32_t secondsAfterFirstPlay = 0;
  std::int32_t secondsAfterFirstPlayShow = 0;

  static void Describe(TypeBuilder<EventData>& type) {
    type.Field("title", &EventData::title)
        .Field("secondsAfterFirstPlay", &EventData::secondsAfterFirstPlay)
        .Field("secondsAfterFirstPlayShow", &EventData::secondsAfterFirstPlayShow);
  }
};

}  // namespace tales
