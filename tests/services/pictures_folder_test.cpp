// Where "Save to Pictures" puts a picture: the user's XDG pictures folder as xdg-user-dir finds
// it, read from a fake home and config folder; and files made there under a name of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "services/folders.h"
#include "services/whole_file.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

namespace fs = std::filesystem;

// One row of the table below. An absent userDirs means no file is written at all, which differs
// from a file that lacks the key. The name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct Case {
  const char* name;
  std::optional<std::string> userDirs;  // the file's content; none: no file
  std::optional<std::string> variable;  // XDG_PICTURES_DIR of the environment
  std::string expected;                 // "~" stands for the home folder
};

class PicturesFolderTest : public ::testing::TestWithParam<Case> {
 protected:
  // Points the home and config folders into the temporary folder and clears the variable, so that
  // a setting from the session running the tests cannot decide the result.
  PicturesFolderTest() {
    env.Set("HOME", (dir / "home").string());
    env.Set("XDG_CONFIG_HOME", (dir / "config").string());
    env.Unset("XDG_PICTURES_DIR");
  }
  testing::TempDir dir;
  testing::ScopedEnv env;
};

TEST_P(PicturesFolderTest, FollowsTheUserDirsFileThenTheVariableThenTheDefault) {
  if (GetParam().userDirs) testing::WriteFile(dir / "config/user-dirs.dirs", *GetParam().userDirs);
  if (GetParam().variable) env.Set("XDG_PICTURES_DIR", *GetParam().variable);
  std::string expected = GetParam().expected;
  // For example, "~/Bilder" becomes the temporary home followed by "/Bilder": substr(1) drops the
  // tilde and keeps the slash.
  if (expected.starts_with("~")) expected = (dir / "home").string() + expected.substr(1);
  const Result<fs::path> folder = UserPicturesFolder();
  ASSERT_TRUE(folder) << folder.error();
  EXPECT_EQ(*folder, fs::path(expected));
}

// The Absolute row sets both sources to show that the file wins over the variable. A relative path
// or an unexpanded variable counts as no value, so those rows end at the default.
INSTANTIATE_TEST_SUITE_P(
    Sources, PicturesFolderTest,
    ::testing::Values(
        Case{"NoFileNoVariable", std::nullopt, std::nullopt, "~/Pictures"},
        Case{"UnderHome", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
             std::nullopt, "~/Bilder"},
        Case{"Absolute", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/srv/pics\"\n",
             "/elsewhere", "/srv/pics"},
        Case{"FileWithoutTheKey", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/from/env", "/from/env"},
        Case{"RelativeValueIgnored", "XDG_PICTURES_DIR=\"pics\"\n", std::nullopt, "~/Pictures"},
        Case{"OtherVariablesNotExpanded", "XDG_PICTURES_DIR=\"$OTHER/pics\"\n", std::nullopt,
             "~/Pictures"},
        Case{"RelativeVariableIgnored", std::nullopt, "pics", "~/Pictures"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Numbering starts at 2: with tree.png and tree-2.png taken, the next name tried is tree-3.png.
TEST(CreateFileUnderFreeName, TakesTheNextFreeNameAndNeverWritesOverAFile) {
  testing::TempDir dir;
  testing::WriteFile(dir / "tree.png", "first");
  testing::WriteFile(dir / "tree-2.png", "second");
  const Result<fs::path> made = CreateFileUnderFreeName(dir.path(), "tree.png", "third");
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(*made, dir / "tree-3.png");
  EXPECT_EQ(testing::ReadFile(dir / "tree.png"), "first");
  EXPECT_EQ(testing::ReadFile(dir / "tree-2.png"), "second");
  EXPECT_EQ(testing::ReadFile(dir / "tree-3.png"), "third");
  // Two files were there and one was made, so a fourth name would be a leftover of the writing.
  EXPECT_EQ(testing::FileNames(dir.path()).size(), 3u) << "no temporary is left";
}

// The folder is not created on demand, and the error has to carry its path.
TEST(CreateFileUnderFreeName, AMissingFolderFailsWithItsName) {
  testing::TempDir dir;
  const Result<fs::path> made = CreateFileUnderFreeName(dir / "missing", "tree.png", "x");
  ASSERT_FALSE(made);
  EXPECT_NE(made.error().find((dir / "missing").string()), std::string::npos) << made.error();
}

}  // namespace
}  // namespace tales
