#include "app/headless.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/application.h"
#include "app/arguments.h"
#include "app/scene_dump.h"
#include "app/script.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/scene_loader.h"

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
  out << '\n';
}

std::optional<Script> ReadScript(const std::optional<std::string>& file) {
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) throw ScriptError(*file + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Script::Parse(text.str(), *file);
}

}  // namespace

int RunHeadless(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  try {
    Arguments args(words, {"frames", "dt", "script", "data-dir", "scene", "content"},
                   {"headless", "dump"});
    double frames = args.Number("frames", 60);
    double dt = args.Number("dt", 1.0 / 60);
    if (frames < 0 || dt <= 0) throw UsageError("--frames and --dt must be positive");
    std::optional<Script> script = ReadScript(args.Value("script"));

    std::uint64_t sink = AddLogSink([&out](std::string_view line) { out << line << '\n'; });
    struct SinkGuard {
      std::uint64_t id;
      ~SinkGuard() { RemoveLogSink(id); }
    } guard{sink};

    StartOptions options;
    if (auto dir = args.Value("data-dir")) options.dataDir = *dir;
    options.contentDir = args.Value("content").value_or(DefaultContentDir().string());
    options.scene = args.Value("scene");
    options.onAnalyticsEvent = [&out](const AnalyticsEvent& event) {
      PrintAnalyticsEvent(out, event);
    };
    Application application(options);
    application.Start();
    Engine& engine = application.engine();
    auto total = static_cast<long long>(frames);
    for (long long frame = 1; frame <= total && !engine.quitRequested(); ++frame) {
      if (script) script->PlayDue(engine, frame, dt);
      engine.Step(dt);
    }
    if (script && !script->finished() && !engine.quitRequested())
      throw ScriptError(*args.Value("script") + ":" + std::to_string(script->nextLine()) +
                        ": not reached in " + std::to_string(total) + " frames");
    if (args.Has("dump")) out << DumpScenes(engine);
    return 0;
  } catch (const UsageError& e) {
    err << "tales run: " << e.what() << '\n';
    return 2;
  } catch (const std::exception& e) {
    err << e.what() << '\n';
    return 1;
  }
}

}  // namespace tales::app
