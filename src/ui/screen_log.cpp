/*
 * Keeps lines of text in one deque and the real time of each in another; both grow and shrink
 * together, so an index means the same line in both.
 */
#include "ui/screen_log.h"

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "services/settings.h"

namespace tales {

ScreenLog::ScreenLog(Engine& engine) : engine_(engine) {
  // The callback holds this log's address, so the log must live as long as the engine may call it.
  engine.SetScreenOverlay([this](DrawList& list) {
    // A tool for developers: children see the game alone unless the settings ask for it.
    const Settings* settings = engine_.FindService<Settings>();
    if (settings == nullptr || !settings->ShowScreenLog()) return;
    for (std::string_view line : Recent(engine_.time().realtimeSinceStartup))
      list.AddScreenLine(line);
  });
}

void ScreenLog::Write(std::string_view line) {
  lines_.emplace_back(line);
  writtenAt_.push_back(engine_.time().realtimeSinceStartup);
  // Each call adds one line, so dropping one is enough: the 21st pushes out the first.
  if (lines_.size() > kKeptLines) {
    lines_.pop_front();
    writtenAt_.pop_front();
  }
}

std::vector<std::string_view> ScreenLog::Recent(double now) const {
  std::vector<std::string_view> recent;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (now - writtenAt_[i] < kShownSeconds) recent.push_back(lines_[i]);
  return recent;
}

}  // namespace tales
