#pragma once
// The on-screen debug log: lines written over the game. The desktop front end draws the kept
// lines; headless runs and tests read them back.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace tales {

class ScreenLog {
 public:
  static constexpr std::size_t kKeptLines = 20;

  // Main thread. The oldest line goes once more than kKeptLines are kept.
  void Write(std::string_view line);
  void Clear() { lines_.clear(); }

  // Oldest first.
  const std::deque<std::string>& lines() const { return lines_; }

 private:
  std::deque<std::string> lines_;
};

// The current engine's screen log.
ScreenLog& OnScreenLog();

}  // namespace tales
