/*
 * Picks a subcommand from the first word and runs it with the remaining words, or prints help. One
 * table holds the name, help texts and function of each subcommand, so the dispatch, the overview,
 * the detailed help and the suggestions for a mistyped name all follow from it. Help that was
 * asked for goes to standard output with exit code 0; a missing or unknown command puts the
 * overview on standard error and gives 2. Otherwise the exit code is the one the subcommand's
 * function returns.
 */
#include "app/commands.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/arguments.h"
#include "app/describe_tool.h"
#include "app/desktop.h"
#include "app/new_book_tool.h"
#include "app/pack_tool.h"
#include "app/save_tool.h"
#include "app/serve_tool.h"
#include "app/shot_tool.h"
#include "app/validate_tool.h"
#include "base/nearest_names.h"

namespace tales::app {
namespace {

// One row of the table. The views point at string literals, which live as long as the program, so
// rows can be constexpr and handed around by pointer.
struct Subcommand {
  std::string_view name;
  std::string_view usage;  // one line per form, each after "tales "
  std::string_view summary;
  std::string_view details;
  // Gets the words after the subcommand's name, without the name itself, and gives the exit code
  // of the process.
  int (*run)(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
};

// No options or switches are declared, so a word starting with two dashes is refused by Arguments
// before the count of positional words is looked at.
int RunSaveDump(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  return ReportingErrors("save-dump", err, [&] {
    Arguments args(words, {}, {});
    if (args.positional().size() != 1) throw UsageError("usage: tales save-dump FILE");
    return SaveDump(args.positional()[0], out, err);
  });
}

// The JSON comes from std::cin directly, since the shared signature of the table passes output
// streams but no input.
int RunSaveWrite(const std::vector<std::string>& words, std::ostream&, std::ostream& err) {
  return ReportingErrors("save-write", err, [&] {
    Arguments args(words, {}, {});
    if (args.positional().size() != 1) throw UsageError("usage: tales save-write FILE < JSON");
    return SaveWrite(args.positional()[0], std::cin, err);
  });
}

// Fits RunServe, which takes just the words, to the signature the table needs; the two streams are
// not used.
int RunServeFolder(const std::vector<std::string>& words, std::ostream&, std::ostream&) {
  return RunServe(words);
}

// The order here is the order of the overview. A new row needs a name of at most 14 characters and
// a summary that is not empty, which PrintOverview and PrintHelp rely on; details may be empty.
constexpr Subcommand kSubcommands[] = {
    {"run",
     "run [--size WxH] [--fullscreen] [--data-dir DIR] [--scene NAME] [--content DIR] "
     "[--serve-content DIR]\n"
     "run --headless [--frames N] [--dt SECONDS] [--script FILE] [--dump] [--data-dir DIR] "
     "[--scene NAME] [--content DIR] [--serve-content DIR] [--screenshot-dir DIR] [--size WxH]",
     "plays the application in a window, or headless",
     "Without --headless it opens a window; without a display it runs headless. In the window\n"
     "Escape pauses a book or asks before quitting, and F11 toggles full screen, which the next\n"
     "start keeps; --fullscreen starts in full screen until F11 has chosen.\n"
     "Headless, it steps N frames (default 60) of SECONDS each (default 1/60), plays the script\n"
     "and prints the debug log, and the scene tree at the end with --dump.\n"
     "  --scene NAME          start at this scene: one of content/scenes, or a book's scene of\n"
     "                        the content folder's books/, bundles/ or packages/\n"
     "  --content DIR         the content folder (default: the shipped one, installed in\n"
     "                        ../share/tales beside the executable or in the source tree)\n"
     "  --serve-content DIR   download the books from this packed folder (default without\n"
     "                        --content: the packed demo books found beside the executable)\n"
     "  --data-dir DIR        keep preferences, saves and downloads under DIR\n"
     "  --screenshot-dir DIR  where the script's shot steps write their pictures\n"
     "Script lines: wait 30 | wait 1.5s | at 120 | call OBJECT METHOD [TEXT] | tap OBJECT |\n"
     "press X Y [screen] | drag X Y [screen] | release [X Y [screen]] | shot NAME |\n"
     "await [60s] [no] OBJECT (gives up after 30 s of real time unless told otherwise) |\n"
     "seed N (the random draws after it are the same every run) | key escape",
     RunApp},
    {"shot",
     "shot [--scene NAME] [--script FILE] [--frames N] [--dt SECONDS] [--size WxH] "
     "[--data-dir DIR] [--content DIR] [--serve-content DIR] [--screenshot-dir DIR] --out "
     "FILE.png",
     "runs headless, then writes the screen as a PNG",
     "Takes the options of `tales run --headless`; it replaces only a picture that tales wrote.",
     RunShot},
    {"new-book", "new-book KEY [--title-ru TITLE] [--title-en TITLE] [--content DIR]",
     "makes a one-page tale and puts it on the menu's tale shelf",
     "Writes books/KEY/ (a scene with a drawing, a text in Russian and English and a button\n"
     "back to the menu) and the book's entry and covers in the main menu scene of the content\n"
     "folder (default content/). A KEY that is taken, or that is not a plain name of letters,\n"
     "digits, '-', '_' and '.', is refused and nothing is written.",
     RunNewBook},
    {"validate", "validate DIR", "checks every scene file under DIR",
     "One line per problem; the exit code is 1 when there is any.", RunValidate},
    {"pack-content", "pack-content [--jobs N] SRC OUT",
     "packs the books of a content folder, ready to serve",
     "OUT must be new, empty or an earlier pack.", RunPackContent},
    {"serve", "serve DIR [--host 127.0.0.1] [--port N]", "serves a folder over HTTP",
     "Port 8080 by default, 0 picks a free one; it prints its address and runs until stopped.",
     RunServeFolder},
    {"describe", "describe [--json]",
     "lists every component and command with its fields and methods",
     "With --json, everything as one JSON document for tools.", RunDescribe},
    {"save-dump", "save-dump FILE", "prints a save file as JSON", "", RunSaveDump},
    {"save-write", "save-write FILE < JSON", "writes a save file from JSON on standard input",
     "Bad input, or a FILE that is not a save file, leaves FILE as it was.", RunSaveWrite},
};

// Prints one line for each form of the command. The first starts with "usage: " and later ones
// with seven spaces, so that the word "tales" lines up in all of them.
void PrintUsage(const Subcommand& command, std::ostream& out) {
  std::string_view lines = command.usage;
  const char* lead = "usage: ";
  while (!lines.empty()) {
    // The last form has no line break after it, so find gives npos, and min turns that into the
    // length of what is left.
    const auto end = std::min(lines.find('\n'), lines.size());
    out << lead << "tales " << lines.substr(0, end) << '\n';
    lead = "       ";
    // Drops the form and its line break. For "a\nbc" the first round removes 2 characters and
    // leaves "bc"; the second would remove 3 of 2, which remove_prefix does not allow, so min
    // holds it at 2 and the loop ends.
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
}

void PrintOverview(std::ostream& out) {
  out << "usage: tales COMMAND [OPTIONS]\n\ncommands:\n";
  // Pads names to a column of 14: "pack-content" has 12 characters and gets 2 spaces. The
  // subtraction is unsigned, so a name longer than 14 would ask for a huge string.
  for (const Subcommand& command : kSubcommands)
    out << "  " << command.name << std::string(14 - command.name.size(), ' ') << command.summary
        << '\n';
  out << "\n`tales help COMMAND` or `tales COMMAND --help` tells more of one command.\n";
}

int PrintHelp(const Subcommand& command, std::ostream& out) {
  PrintUsage(command, out);
  const std::string_view summary = command.summary;
  // Summaries are stored in lower case without a full stop for the overview's list; here one
  // becomes a sentence. The cast to unsigned char is needed because toupper is undefined for
  // negative values.
  out << '\n'
      << static_cast<char>(std::toupper(static_cast<unsigned char>(summary.front())))
      << summary.substr(1) << ".\n";
  if (!command.details.empty()) out << command.details << '\n';
  return 0;
}

// Matches the whole name exactly; null means that there is no such subcommand, and callers must
// test for it.
const Subcommand* Find(std::string_view name) {
  for (const Subcommand& command : kSubcommands)
    if (name == command.name) return &command;
  return nullptr;
}

int Unknown(const std::string& name) {
  // DidYouMean takes a vector of strings, so the names are copied out of the table.
  std::vector<std::string> names;
  for (const Subcommand& command : kSubcommands)
    names.emplace_back(command.name);
  std::cerr << "tales: unknown command " << name << DidYouMean(name, names) << "\n\n";
  PrintOverview(std::cerr);
  return 2;
}

bool IsHelp(std::string_view word) {
  return word == "--help" || word == "-h";
}

}  // namespace

int RunCommand(const std::vector<std::string>& words) {
  if (words.empty()) {
    PrintOverview(std::cerr);
    return 2;
  }
  // Handled before the table is searched, so a row named "help" could never be reached.
  if (IsHelp(words[0]) || words[0] == "help") {
    if (words.size() == 1) {
      PrintOverview(std::cout);
      return 0;
    }
    // Words after the second are ignored: "help run shot" explains run.
    const Subcommand* command = Find(words[1]);
    return command != nullptr ? PrintHelp(*command, std::cout) : Unknown(words[1]);
  }
  const Subcommand* command = Find(words[0]);
  if (command == nullptr) return Unknown(words[0]);
  // Looks at every word after the command before any of them is parsed, so "shot --bad --help"
  // prints help and not an error about "--bad".
  if (std::any_of(words.begin() + 1, words.end(), IsHelp)) return PrintHelp(*command, std::cout);
  return command->run({words.begin() + 1, words.end()}, std::cout, std::cerr);
}

}  // namespace tales::app
