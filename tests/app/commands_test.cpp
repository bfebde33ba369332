// The `tales` executable's help and its refusals of command lines it cannot use, run as a person
// runs it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program.h"
#include "support/temp_dir.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each name must have its own line in the general help, and a help text of its own.
const char* const kCommands[] = {"run",   "shot",     "new-book",  "validate",  "pack-content",
                                 "serve", "describe", "save-dump", "save-write"};

// Takes only the words after the program's name. The list comes by value, so putting the binary's
// path in front leaves the caller's list as it was.
ProgramResult Tales(std::vector<std::string> words) {
  words.insert(words.begin(), TALES_BINARY);
  return RunProgram(words);
}

TEST(Commands, HelpIsPrintedForTheProgramAndEachCommand) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
    const ProgramResult result = Tales(words);
    EXPECT_EQ(result.exitCode, 0) << words[0];
    EXPECT_THAT(result.out, StartsWith("usage: tales COMMAND [OPTIONS]\n"));
    // The name must open a line after two spaces and have a space behind it, so "run" cannot be
    // satisfied by a mention in a sentence or by a longer name.
    for (const char* command : kCommands)
      EXPECT_THAT(result.out, HasSubstr("\n  " + std::string(command) + " "));
    EXPECT_EQ(result.err, "");
  }
  for (const char* command : kCommands) {
    SCOPED_TRACE(command);
    const std::string usage = "usage: tales " + std::string(command);
    // For run these are "help run", "run --help" and "run -h".
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"help", command}, {command, "--help"}, {command, "-h"}}) {
      const ProgramResult result = Tales(words);
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_THAT(result.out, StartsWith(usage));
      EXPECT_EQ(result.err, "");
    }
  }
  // Help wins over the rest of the line, which is then not run.
  const ProgramResult run = Tales({"run", "--headless", "--frames", "ten", "--help"});
  // "ten" is no frame count, so exit code 0 shows that --help is honoured before the option values
  // are judged.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.out, HasSubstr("await [60s] [no] OBJECT"));
}

// The content folder holds settings and a first scene, so the refusals come from the words and not
// from missing content. The folders and pictures named lie in the same scratch folder, where
// anything written would show in the comparison at the end.
TEST(Commands, UnusableCommandLinesAreRefusedBeforeAnythingRuns) {
  TempDir dir;
  const fs::path content = dir / "content";
  WriteFile(content / "settings.json", R"({"firstScene": "Empty"})");
  WriteFile(content / "scenes/Empty.json", R"({"objects": []})");
  const auto before = TreeOf(dir.path());
  const std::string data = (dir / "data").string(), out = (dir / "out").string();
  const struct {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{"frobnicate"}, "tales: unknown command frobnicate\n"},
      {{"valdate", content.string()}, "tales: unknown command valdate; did you mean validate?\n"},
      {{"run", "--headles", "--content", content.string(), "--data-dir", data},
       "tales run: unknown option --headles; did you mean --headless?\n"},
      {{"shot", "--contnet", content.string(), "--out", out + ".png"},
       "tales shot: unknown option --contnet; did you mean --content?\n"},
      {{"help", "frobnicate"}, "tales: unknown command frobnicate"},
      {{"run", "--headless", "--content", content.string(), "--data-dir", data, "--fast"},
       "tales run: unknown option --fast"},
      // Without a display it would run headless, and says so only once the line is good.
      {{"run", "--content", content.string(), "--data-dir", data, "--fast"},
       "tales run: unknown option --fast"},
      {{"run", "--headless", "--data-dir", data, "stray"}, "tales run: unexpected stray"},
      {{"shot", "--content", content.string(), "--data-dir", data, "--out", out + ".png", "--x"},
       "tales shot: unknown option --x"},
      {{"new-book", "Fox", "--content", content.string(), "--colour", "red"},
       "tales new-book: unknown option --colour"},
      {{"pack-content", content.string(), out, "--fast"}, "tales pack-content: unknown option"},
      {{"serve", out, "--fast"}, "tales serve: unexpected --fast"},
      {{"validate", content.string(), "--deep"}, "tales validate: unknown option --deep"},
      {{"save-dump", "--raw", out}, "tales save-dump: unknown option --raw"},
      {{"save-write", "--force", out}, "tales save-write: unknown option --force"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const ProgramResult result = Tales(c.words);
    // 2 stands for a line that cannot be used; a usable line whose work fails gives 1, as in
    // FailuresNameTheCommand.
    EXPECT_EQ(result.exitCode, 2);
    // Only the beginning is compared: messages in the table that end in a line break are pinned to
    // the end of their line, the others leave what follows open.
    EXPECT_THAT(result.err, StartsWith(c.message));
    EXPECT_EQ(result.out, "");
  }
  // One comparison after the loop covers all the cases: no data folder, picture, pack or book may
  // have appeared.
  EXPECT_EQ(TreeOf(dir.path()), before);
  EXPECT_EQ(Tales({}).exitCode, 2);
}

TEST(Commands, FailuresNameTheCommand) {
  TempDir dir;
  WriteFile(dir / "content/settings.json", R"({"firstScene": "Empty"})");
  const ProgramResult result = Tales({"run", "--headless", "--content", (dir / "content").string(),
                                      "--data-dir", (dir / "data").string(), "--scene", "Nowhere"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.err, HasSubstr("tales run: no scene named Nowhere"));

  // A data folder that cannot be made stops the start with its name.
  WriteFile(dir / "blocker", "a file where the data folder should go");
  const ProgramResult blocked = Tales({"run", "--headless", "--content", (dir / "content").string(),
                                       "--data-dir", (dir / "blocker").string()});
  EXPECT_EQ(blocked.exitCode, 1);
  // The folder named is the one inside --data-dir, here blocker/data, which cannot be made beneath
  // a plain file. The reason after the colon is left open.
  EXPECT_THAT(blocked.err, StartsWith("tales run: cannot create the folder " +
                                      (dir / "blocker" / "data").string() + ": "));
  EXPECT_EQ(ReadFile(dir / "blocker"), "a file where the data folder should go");
}

TEST(Commands, TheSettingsSortingLayersAreTheOnesScenesMayName) {
  TempDir dir;
  WriteFile(dir / "content/settings.json",
            R"({"firstScene": "Sky", "sortingLayers": ["Back", "Front"]})");
  // Rewrites the one scene with the given layer name and runs it for a single frame, so the scenes
  // of the two runs differ only in the layer.
  const auto run = [&](const std::string& layer) {
    WriteFile(dir / "content/scenes/Sky.json",
              R"({"objects": [{"name": "Star", "components": [{"type": "SpriteRenderer",
                 "sortingLayerName": ")" +
                  layer + R"("}]}]})");
    return Tales({"run", "--headless", "--frames", "1", "--content", (dir / "content").string(),
                  "--data-dir", (dir / "data").string()});
  };
  const ProgramResult front = run("Front");
  EXPECT_EQ(front.exitCode, 0) << front.err;
  // Default is not in the settings' list, so it is refused: that list is the complete set, and no
  // usual name is added to it.
  const ProgramResult usual = run("Default");
  EXPECT_EQ(usual.exitCode, 1);
  EXPECT_THAT(usual.err,
              HasSubstr("no sorting layer named 'Default' (the layers are Back, Front)"));
}

}  // namespace
}  // namespace tales::testing
