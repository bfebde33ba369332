/*
 * Plays a headless run and, in the callback that receives the engine, draws its screen into an
 * off-screen picture and saves it.
 */
#include "app/shot_tool.h"

#include <iostream>

#include "app/headless.h"
#include "render/renderer.h"

namespace tales::app {

int RunShot(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  return ReportingErrors("shot", err, [&] {
    std::set<std::string> names = HeadlessOptionNames();
    // The headless options and --out share one command line, so Arguments must know both sets of
    // names.
    names.insert("out");
    Arguments args(words, names, {});
    auto file = args.Value("out");
    if (!file) throw UsageError("--out FILE.png is needed");
    if (!args.positional().empty()) throw UsageError("unexpected " + args.positional().front());
    HeadlessOptions options = ReadHeadlessOptions(args);
    // Set only inside the callback; it stays false, giving exit code 1, unless the PNG was saved.
    bool saved = false;
    PlayHeadless(options, out, [&](Engine& engine) {
      auto [width, height] =
          options.pictureSize.value_or(std::pair(engine.screen.width, engine.screen.height));
      OffscreenRenderer picture(width, height);
      picture.Draw(engine);
      saved = picture.SavePng(*file);
    });
    return saved ? 0 : 1;
  });
}

}  // namespace tales::app
