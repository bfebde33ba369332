/*
 * Keeps the latest lines for the screen, in a log reached through the current engine.
 */
#include "platform/screen_log.h"

#include "platform/engine.h"

namespace tales {

void ScreenLog::Write(std::string_view line) {
  lines_.emplace_back(line);
  if (lines_.size() > kKeptLines) lines_.pop_front();
}

ScreenLog& OnScreenLog() {
  return Engine::Current().Service<ScreenLog>();
}

}  // namespace tales
