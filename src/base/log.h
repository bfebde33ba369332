#pragma once
// The debug log: plain lines without levels, handed to every registered sink.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tales {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line to every sink. Main thread only.
void Log(std::string_view line);

// Sinks are called in the order they were added; the id removes one again.
std::uint64_t AddLogSink(LogSink sink);
void RemoveLogSink(std::uint64_t id);

// Collects the lines written while it lives; tests and the headless runner read them.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view line) const;
  void Clear() { lines_.clear(); }

 private:
  std::uint64_t id_;
  std::vector<std::string> lines_;
};

}  // namespace tales
