#pragma once
// A running engine with the shell's types, the world's preference store and analytics, and a
// clock the test sets.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/analytics.h"
#include "services/analytics/event_json.h"
#include "services/prefs.h"
#include "services/system.h"
#include "shell/shell_types.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace tales {

// Failures show the event as the outbox has it.
inline void PrintTo(const AnalyticsEvent& event, std::ostream* out) {
  *out << EncodeEvent(event);
}

}  // namespace tales

namespace tales::testing {

class ShellWorld : public World {
 public:
  // The engine's wall clock reads `now`.
  explicit ShellWorld(Services services = {})
      : World(std::move(services), std::make_shared<UnixClock>(UnixClock{[this] { return now; }})) {
    RegisterShellTypes();
  }

  // What the outbox holds, oldest first.
  std::vector<AnalyticsEvent> Events() const {
    std::vector<AnalyticsEvent> events;
    const auto file = data / kAnalyticsOutboxName;
    if (!std::filesystem::exists(file)) return events;
    const std::string text = ReadFile(file);
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      events.push_back(DecodeEvent(std::string_view(text).substr(start, end - start)).value());
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return events;
  }

  std::int64_t now = 1'700'000'000;
  std::filesystem::path data = dir / "data";
  PreferenceStore* prefs = &engine.Service<PreferenceStore>();
};

inline AnalyticsEvent ContentView(const std::string& type, const std::string& name,
                                  std::int64_t time) {
  return {AnalyticsService::Attribution,
          "af_content_view",
          {{"af_content_type", type}, {"af_content", name}},
          time};
}

inline AnalyticsEvent SceneTime(const std::string& name, const std::string& seconds,
                                std::int64_t time) {
  return {AnalyticsService::Attribution,
          "scene_time",
          {{"sceneName", name}, {"sceneTime", seconds}},
          time};
}

inline AnalyticsEvent OpenApp(std::int64_t time) {
  return {AnalyticsService::Product, "Open App+", {}, time};
}

}  // namespace tales::testing
