#include "app/commands.h"

#include <iostream>
#include <string_view>

#include "app/describe_tool.h"
#include "app/desktop.h"
#include "app/pack_tool.h"
#include "app/save_tool.h"
#include "app/serve_tool.h"
#include "app/shot_tool.h"
#include "app/validate_tool.h"

namespace tales::app {
namespace {

struct Subcommand {
  std::string_view name;
  std::string_view usage;
  int (*run)(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
};

int RunSaveDump(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  if (words.size() != 1) {
    err << "usage: tales save-dump FILE\n";
    return 2;
  }
  return SaveDump(words[0], out, err);
}

int RunSaveWrite(const std::vector<std::string>& words, std::ostream&, std::ostream& err) {
  if (words.size() != 1) {
    err << "usage: tales save-write FILE < JSON\n";
    return 2;
  }
  return SaveWrite(words[0], std::cin, err);
}

int RunServeFolder(const std::vector<std::string>& words, std::ostream&, std::ostream&) {
  return RunServe(words);
}

constexpr Subcommand kSubcommands[] = {
    {"run",
     "run [--size WxH] [--data-dir DIR] [--scene NAME] [--content DIR] [--serve-content DIR]",
     RunApp},
    {"run",
     "run --headless [--frames N] [--dt SECONDS] [--script FILE] [--dump] [--data-dir DIR] "
     "[--scene NAME] [--content DIR] [--serve-content DIR] [--screenshot-dir DIR] [--size WxH]",
     RunApp},
    {"shot",
     "shot [--scene NAME] [--script FILE] [--frames N] [--dt SECONDS] [--size WxH] "
     "[--data-dir DIR] [--content DIR] [--serve-content DIR] --out FILE.png",
     RunShot},
    {"validate", "validate DIR", RunValidate},
    {"pack-content", "pack-content SRC OUT", RunPackContent},
    {"serve", "serve DIR [--host 127.0.0.1] [--port N]", RunServeFolder},
    {"describe", "describe", RunDescribe},
    {"save-dump", "save-dump FILE", RunSaveDump},
    {"save-write", "save-write FILE < JSON", RunSaveWrite},
};

int Usage(std::ostream& err) {
  err << "usage:\n";
  for (const Subcommand& command : kSubcommands)
    err << "  tales " << command.usage << '\n';
  return 2;
}

}  // namespace

int RunCommand(const std::vector<std::string>& words) {
  if (words.empty()) return Usage(std::cerr);
  for (const Subcommand& command : kSubcommands)
    if (words[0] == command.name)
      return command.run({words.begin() + 1, words.end()}, std::cout, std::cerr);
  std::cerr << "tales: unknown command " << words[0] << '\n';
  return Usage(std::cerr);
}

}  // namespace tales::app
