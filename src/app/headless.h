#pragma once
// `tales run --headless`: steps frames without a window, plays a script and prints the debug
// log, and the scene tree at the end when asked. `tales shot` and the desktop's fallback share
// its start-up and frame loop.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/arguments.h"

namespace tales::app {

// Sends the debug log to a stream while it lives.
class LogLinesTo {
 public:
  explicit LogLinesTo(std::ostream& out);
  ~LogLinesTo();
  LogLinesTo(const LogLinesTo&) = delete;
  LogLinesTo& operator=(const LogLinesTo&) = delete;

 private:
  std::uint64_t id_;
};

// What a headless run is told on its command line.
struct HeadlessOptions {
  StartOptions start;
  long long frames = 60;
  double dt = 1.0 / 60;
  std::optional<std::string> scriptFile;
  std::optional<std::filesystem::path> screenshotDir;  // for the script's "shot NAME" steps
  std::optional<std::pair<int, int>> pictureSize;      // the design resolution when unset
  // Takes the script's pictures itself, in place of the screenshot folder.
  std::function<void(Engine&, const std::string& name)> onShot;
};

// The options every headless run takes.
std::set<std::string> HeadlessOptionNames();
// The command line of `tales run --headless`; throws UsageError.
Arguments HeadlessArguments(const std::vector<std::string>& words);
// Throws UsageError.
HeadlessOptions ReadHeadlessOptions(const Arguments& args);
// "WxH" as two sizes from 1 to 16384; throws UsageError.
std::pair<int, int> ParsePictureSize(const std::string& text);

// Starts the application, plays the frames and the script with the debug log going to `out`,
// then calls `atEnd` while the log still goes there. Throws what start-up and the script throw.
void PlayHeadless(const HeadlessOptions& options, std::ostream& out,
                  const std::function<void(Engine&)>& atEnd);

// `unixClock` is the engine's wall clock; the system's when none (tests fix their own).
int RunHeadless(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                std::shared_ptr<UnixClock> unixClock = nullptr);

}  // namespace tales::app
