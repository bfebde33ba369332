/*
 * Runs an engine frame by frame without a window: the command's words become options, an
 * application starts from them, and a loop lets the script act before each engine step. Log lines,
 * analytics events and the final scene dump go to one stream, so they stand there in the order
 * they happened. The script's pictures go to the caller's handler when there is one, otherwise to
 * a folder. The frame budget leaves out the frames that end with the script awaiting something; a
 * real-time deadline bounds those instead.
 */
#include "app/headless.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/data_layout.h"
#include "app/numbers.h"
#include "app/scene_dump.h"
#include "app/script.h"
#include "base/log.h"
#include "engine/scene_loader.h"
#include "render/renderer.h"
#include "services/analytics.h"
#include "services/settings.h"

namespace tales::app {
namespace {

// One line per stored event, among the debug log lines: "analytics product Open App+",
// "analytics attribution af_content_view af_content_type=MainMenu af_content=MainMenuScene".
void PrintAnalyticsEvent(std::ostream& out, const AnalyticsEvent& event) {
  out << "analytics "
      << (event.service == AnalyticsService::Attribution ? "attribution " : "product ")
      << event.name;
  for (const auto& [key, value] : event.parameters)
    out << ' ' << key << '=' << value;
  // Line by line: a run that is killed keeps what it printed.
  out << std::endl;
}

// No file means no script, which is not an error; a file that was named but cannot be opened is
// one. The file name goes to the parser along with the text.
std::optional<Script> ReadScript(const std::optional<std::string>& file) {
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) throw ScriptError(*file + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Script::Parse(text.str(), *file);
}

// Saves the pictures the script asks for, drawn by one renderer kept for the run.
class ScreenshotTaker {
 public:
  ScreenshotTaker(Engine& engine, std::filesystem::path folder, std::pair<int, int> size)
      : engine_(engine), folder_(std::move(folder)), size_(size) {
    // Made at construction, so a folder that cannot be created stops the run before its first
    // frame.
    std::filesystem::create_directories(folder_);
  }

  void Take(const std::string& name) {
    // The renderer is made at the first picture, so a run whose script takes none never needs one.
    if (!renderer_) renderer_ = std::make_unique<OffscreenRenderer>(size_.first, size_.second);
    renderer_->Draw(engine_);
    std::filesystem::path file = folder_ / (name + ".png");
    if (!renderer_->SavePng(file)) throw std::runtime_error("cannot write " + file.string());
  }

 private:
  Engine& engine_;
  std::filesystem::path folder_;
  std::pair<int, int> size_;
  std::unique_ptr<OffscreenRenderer> renderer_;
};

}  // namespace

// The sink keeps a reference to the stream, so the stream must outlive this object. The id is what
// the destructor needs to take the same sink away again.
LogLinesTo::LogLinesTo(std::ostream& out)
    : id_(AddLogSink([&out](std::string_view line) { out << line << std::endl; })) {}

LogLinesTo::~LogLinesTo() {
  RemoveLogSink(id_);
}

std::set<std::string> HeadlessOptionNames() {
  return {"frames",         "dt",  "script", "data-dir", "scene", "content", "serve-content",
          "screenshot-dir", "size"};
}

Arguments HeadlessArguments(const std::vector<std::string>& words) {
  Arguments args(words, HeadlessOptionNames(), {"headless", "dump"});
  if (!args.positional().empty()) throw UsageError("unexpected " + args.positional().front());
  return args;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "12x3x4" fails because the second
// part, "3x4", is not read to its end.
std::pair<int, int> ParsePictureSize(const std::string& text) {
  auto x = text.find('x');
  int width = 0, height = 0;
  // A part counts only when the number takes up all of it, so an empty part, "12px" or a value
  // outside the range is refused.
  auto read = [](std::string_view part, int& value) {
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size() && value >= 1 &&
           value <= kMaxDesignSide;
  };
  if (x == std::string::npos || !read(std::string_view(text).substr(0, x), width) ||
      !read(std::string_view(text).substr(x + 1), height))
    throw UsageError("--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxDesignSide) +
                     ", such as 1280x720");
  return {width, height};
}

HeadlessOptions ReadHeadlessOptions(const Arguments& args) {
  HeadlessOptions options;
  // The number arrives as a double; the largest count allowed, 1e9, is held exactly by it, so the
  // cast loses no frames.
  options.frames = static_cast<long long>(args.Number("frames", 60, 0, kMostFrames));
  options.dt = args.Number("dt", 1.0 / 60, kShortestFrame, kLongestFrame);
  options.scriptFile = args.Value("script");
  if (auto dir = args.Value("screenshot-dir")) options.screenshotDir = *dir;
  if (auto size = args.Value("size")) options.pictureSize = ParsePictureSize(*size);
  if (auto dir = args.Value("data-dir")) options.start.dataDir = *dir;
  options.start.contentDir = args.Value("content").value_or(DefaultContentDir().string());
  // The shipped content comes with its books packed.
  if (!args.Value("content")) options.start.demoPack = OwnDataLayout().demoPack;
  options.start.scene = args.Value("scene");
  if (auto dir = args.Value("serve-content")) options.start.serveContent = *dir;
  return options;
}

void PlayHeadless(const HeadlessOptions& options, std::ostream& out,
                  const std::function<void(Engine&)>& atEnd) {
  // The script is read, and its need for a picture folder checked, before the application starts,
  // so a mistake there costs no start-up. A first shot line of 0 means the script takes no
  // pictures.
  std::optional<Script> script = ReadScript(options.scriptFile);
  if (script && script->firstShotLine() != 0 && !options.screenshotDir && !options.onShot)
    throw UsageError(*options.scriptFile + ":" + std::to_string(script->firstShotLine()) +
                     ": shot needs --screenshot-dir DIR");
  // Declared before the application and so destroyed after it: lines logged while the application
  // shuts down still reach the stream.
  LogLinesTo log(out);
  StartOptions start = options.start;
  start.onAnalyticsEvent = [&out](const AnalyticsEvent& event) { PrintAnalyticsEvent(out, event); };
  Application application(start);
  application.Start();
  Engine& engine = application.engine();
  // Lives outside the branch below because the shot handler refers to it for the whole run. It is
  // declared after the application, whose engine it refers to, so it is gone before that engine
  // is.
  std::optional<ScreenshotTaker> screenshots;
  // The caller's own handler wins when a screenshot folder is given too.
  if (options.onShot && script) {
    script->SetShotHandler(
        [&options, &engine](const std::string& name) { options.onShot(engine, name); });
  } else if (options.screenshotDir && script) {
    screenshots.emplace(
        engine, *options.screenshotDir,
        options.pictureSize.value_or(std::pair(engine.screen.width, engine.screen.height)));
    script->SetShotHandler([&screenshots](const std::string& name) { screenshots->Take(name); });
  }
  using Clock = std::chrono::steady_clock;
  int awaitedLine = 0;  // the line of the await the deadline is for; 0 while nothing is awaited
  Clock::time_point awaitDeadline;
  for (long long frame = 1; frame <= options.frames && !engine.quitRequested(); ++frame) {
    // The script plays before the step, so what it does at frame N is already in place when frame
    // N is stepped.
    if (script) script->PlayDue(engine, frame, options.dt);
    engine.Step(options.dt);
    if (!script || !script->awaiting()) {
      awaitedLine = 0;
      continue;
    }
    // Downloads run in real time: an awaited frame lets them get on and is not counted.
    if (awaitedLine != script->nextLine()) {
      // The deadline is set once for each awaited line. Later rounds on the same line keep it;
      // setting it anew each time would let the wait go on for ever.
      awaitedLine = script->nextLine();
      awaitDeadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(script->awaitSeconds()));
    }
    if (Clock::now() > awaitDeadline) script->GiveUpAwait();
    // A short sleep keeps the loop from using a whole processor core while it waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Cancels the loop's own increment: if frame 5 ends in an await, the next round is frame 5
    // again, and the script is asked to play that same frame once more.
    --frame;
  }
  // Steps left over are an error only when the frames ran out; a game that asked to quit may leave
  // the rest of its script unplayed.
  if (script && !script->finished() && !engine.quitRequested())
    throw ScriptError(*options.scriptFile + ":" + std::to_string(script->nextLine()) +
                      ": not reached in " + std::to_string(options.frames) + " frames");
  if (atEnd) atEnd(engine);
}

int RunHeadless(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                std::shared_ptr<UnixClock> unixClock) {
  return ReportingErrors("run", err, [&] {
    Arguments args = HeadlessArguments(words);
    HeadlessOptions options = ReadHeadlessOptions(args);
    options.start.unixClock = std::move(unixClock);
    // The dump has to be made in this callback, since the engine is destroyed when PlayHeadless
    // returns.
    PlayHeadless(options, out, [&](Engine& engine) {
      if (args.Has("dump")) out << DumpScenes(engine);
    });
    return 0;
  });
}

}  // namespace tales::app
