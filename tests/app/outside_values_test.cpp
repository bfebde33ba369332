// Values from outside that no game or reader can use, played through the real executable as a
// downloaded book or a changed settings file brings them: each is refused with one line naming
// its file and place, and the application goes on to its error rather than ending or hanging.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program.h"
#include "support/temp_dir.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A content folder with the demo settings (or SETTINGS) and a book "Game" whose one object
// carries COMPONENT.
void WriteContent(const TempDir& dir, const std::string& component,
                  const std::string& settings = "") {
  // An empty SETTINGS stands for the demo settings, so a case about a component runs with sound
  // settings and its error can only come from the book.
  WriteFile(
      dir / "settings.json",
      settings.empty() ? ReadFile(fs::path(TALES_SOURCE_DIR) / "content/settings.json") : settings);
  // COMPONENT is pasted in as raw text rather than built with the JSON library, so a literal such
  // as 1e999, which no double can hold, reaches the file as written.
  WriteFile(dir / "books/Game/Game.json",
            R"({"objects": [{"name": "Game", "components": [)" + component + "]}]}");
}

// The data folder lies inside the case's own temporary folder, so nothing saved by one case
// reaches the next.
ProgramResult RunGame(const TempDir& dir) {
  return RunProgram({TALES_BINARY, "run", "--headless", "--frames", "2", "--content",
                     dir.path().string(), "--scene", "Game", "--data-dir",
                     (dir / "data").string()});
}

// The lines come back without their newline, so a test can compare them whole.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    // After the last newline find gives npos, which min turns into the size of the text, so an
    // unfinished last line is still taken. For "a\nb" the ends are 1 and 3, and start then becomes
    // 4, which ends the loop.
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    if (line.find(part) != std::string::npos) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

TEST(OutsideValues, GameValuesOutsideTheirRangesAreRefusedInOneLineEach) {
  struct Case {
    const char* component;
    const char* line;  // after "FILE: object 'Game': "
  };
  // Some values lie one step outside the range, such as -1 below 0 or 3 above 2, and others far
  // outside it. The place within an array counts from zero, so the second number of chekpoint is
  // [1], and 1e9 is read as a floating-point number and printed as 1000000000.0.
  const Case cases[] = {
      {R"({"type": "Monster", "num": 2147483647})",
       "Monster: num: must be from 0 to 9, not 2147483647"},
      {R"({"type": "Monster", "num": 1000000})", "Monster: num: must be from 0 to 9, not 1000000"},
      {R"({"type": "MonsterCookie", "currentNum": -1})",
       "MonsterCookie: currentNum: must be from 0 to 9, not -1"},
      {R"({"type": "Spawn", "numberToSpawn": 10000000})",
       "Spawn: numberToSpawn: must be from 0 to 500, not 10000000"},
      {R"({"type": "LampManager", "userLeftTime": 35791395})",
       "LampManager: userLeftTime: must be from 1 to 600, not 35791395"},
      {R"({"type": "LampManager", "currentColor": -3})",
       "LampManager: currentColor: must be from 0 to 3, not -3"},
      {R"({"type": "ClockGameManager", "delayAfterWrong": -1.5})",
       "ClockGameManager: delayAfterWrong: must be from 0 to 60, not -1.5"},
      {R"({"type": "ClockGameManager", "CorrectToWin": 0})",
       "ClockGameManager: CorrectToWin: must be from 1 to 100, not 0"},
      {R"({"type": "LabirintGameManager", "totalLevel": 2147483647})",
       "LabirintGameManager: totalLevel: must be from 1 to 100, not 2147483647"},
      {R"({"type": "MazePlayer", "chekpoint": [0, 1e9, 0]})",
       "MazePlayer: chekpoint: [1]: must be from -1000 to 1000, not 1000000000.0"},
      {R"({"type": "StartCookieGameManager", "currentItemsMenu": 3})",
       "StartCookieGameManager: currentItemsMenu: must be from 0 to 2, not 3"},
      {R"({"type": "FishGameManager", "maxScore": -1})",
       "FishGameManager: maxScore: must be from 0 to 999, not -1"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteContent(dir, c.component);
    const std::string line = (dir / "books/Game/Game.json").string() + ": object 'Game': " + c.line;

    const ProgramResult validate = RunProgram({TALES_BINARY, "validate", dir.path().string()});
    EXPECT_EQ(validate.exitCode, 1) << c.component << validate.err;
    // ElementsAre asks for exactly one range message that equals the expected line, so a repeated
    // message or extra text around it fails as well.
    EXPECT_THAT(LinesWith(validate.out, ": must be from "), ::testing::ElementsAre(line))
        << c.component << validate.out;

    const ProgramResult run = RunGame(dir);
    EXPECT_EQ(run.exitCode, 1) << c.component << run.out;
    // Here the line may stand among other output of the run, so only its presence is checked.
    EXPECT_THAT(run.err, HasSubstr(line)) << c.component;
  }
}

// 1e999 is well-formed JSON, but the largest double is about 1.8e308, so reading stops in the
// parser, before any field is looked at. That is why the message names the file and no object.
TEST(OutsideValues, NumbersPastADoubleAreDataErrorsNamingTheirFile) {
  struct Case {
    const char* name;
    std::string component;
    std::string settings;
    const char* file;  // the file named, in the content folder
  };
  // Only one file is wrong in each case: the first takes the demo settings, and the second pairs
  // its bad settings with a plain component.
  const Case cases[] = {
      {"scene", R"({"type": "SpriteRenderer", "sortingOrder": 1e999})", "", "books/Game/Game.json"},
      {"settings", R"({"type": "SpriteRenderer"})", R"({"designResolution": [1e999, 720]})",
       "settings.json"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteContent(dir, c.component, c.settings);
    const std::string named = (dir / c.file).string();

    const ProgramResult validate = RunProgram({TALES_BINARY, "validate", dir.path().string()});
    EXPECT_EQ(validate.exitCode, 1) << c.name << validate.err;
    EXPECT_THAT(validate.out, HasSubstr(named + ": not valid JSON: ")) << c.name;
    EXPECT_THAT(validate.out, HasSubstr("number overflow")) << c.name;

    const ProgramResult run = RunGame(dir);
    EXPECT_EQ(run.exitCode, 1) << c.name << run.err;
    // For the run, the file and the cause are looked for separately, so the words between them are
    // free to differ from those of validate.
    EXPECT_THAT(run.err, HasSubstr(named)) << c.name;
    EXPECT_THAT(run.err, HasSubstr("number overflow")) << c.name;
  }
}

}  // namespace
}  // namespace tales::testing
