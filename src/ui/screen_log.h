#pragma once
// The on-screen debug log: lines written over the game. When the settings ask for it, each frame
// shows the lines of the last few seconds in a corner of the screen (in the window and in
// pictures); tests read them back. One of the parts made with an engine, found as its service.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tales {

class Engine;

class ScreenLog {
 public:
  static constexpr std::size_t kKeptLines = 20;
  static constexpr double kShownSeconds = 6;  // of real time

  explicit ScreenLog(Engine& engine);
  ScreenLog(const ScreenLog&) = delete;
  ScreenLog& operator=(const ScreenLog&) = delete;

  // Main thread. The oldest line goes once more than kKeptLines are kept.
  void Write(std::string_view line);
  void Clear() {
    lines_.clear();
    writtenAt_.clear();
  }

  // Oldest first.
  const std::deque<std::string>& lines() const { return lines_; }
  // The lines written less than kShownSeconds of real time before `now`, oldest first.
  std::vector<std::string_view> Recent(double now) const;

 private:
  const Engine& engine_;
  std::deque<std::string> lines_;
  std::deque<double> writtenAt_;  // the engine's real time of each line
};

}  // namespace tales
