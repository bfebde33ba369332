/*
 * Checks where the program keeps its data, configuration and cache, and that these folders can be
 * made. ResolveFolders works out the paths from a given root or, without one, from the XDG
 * variables and the home folder; CreateFolders then makes them on disk. The resolving tests use
 * fixed environment values, the creating ones a temporary folder.
 */
#include "services/folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

// Starts each test from a known home folder and no XDG variables.
class FolderEnvironment : public ::testing::Test {
 protected:
  // Variables set on the machine running the tests would otherwise change the expected paths.
  FolderEnvironment() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
      env_.Unset(name);
    env_.Set("HOME", "/home/reader");
  }

  testing::ScopedEnv env_;
};

// A root wins over the XDG variables, and its folders get no "tales" part, unlike the XDG ones.
TEST_F(FolderEnvironment, ARootHoldsAllThreeFolders) {
  env_.Set("XDG_DATA_HOME", "/elsewhere");
  const Folders folders = *ResolveFolders("/opt/run");
  EXPECT_EQ(folders.data, "/opt/run/data");
  EXPECT_EQ(folders.config, "/opt/run/config");
  EXPECT_EQ(folders.cache, "/opt/run/cache");
}

TEST_F(FolderEnvironment, XdgDefaultsLieUnderTheHomeFolder) {
  const Folders folders = *ResolveFolders(std::nullopt);
  EXPECT_EQ(folders.data, "/home/reader/.local/share/tales");
  EXPECT_EQ(folders.config, "/home/reader/.config/tales");
  EXPECT_EQ(folders.cache, "/home/reader/.cache/tales");
}

TEST_F(FolderEnvironment, AbsoluteXdgVariablesWinAndRelativeOnesAreIgnored) {
  env_.Set("XDG_DATA_HOME", "/srv/data");
  env_.Set("XDG_CONFIG_HOME", "relative/config");
  // An empty variable counts as unset, so the default under the home folder applies.
  env_.Set("XDG_CACHE_HOME", "");
  const Folders folders = *ResolveFolders(std::nullopt);
  EXPECT_EQ(folders.data, "/srv/data/tales");
  EXPECT_EQ(folders.config, "/home/reader/.config/tales");
  EXPECT_EQ(folders.cache, "/home/reader/.cache/tales");
}

TEST_F(FolderEnvironment, WithoutHomeThePasswordDatabaseNamesTheHomeFolder) {
  env_.Unset("HOME");
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  // The home folder differs between machines, so the expected path is built from the same database
  // entry.
  EXPECT_EQ(ResolveFolders(std::nullopt)->config,
            std::filesystem::path(user->pw_dir) / ".config" / "tales");
}

TEST(CreateFolders, MakesTheThreeFolders) {
  testing::TempDir dir;
  // "run" doesn't exist yet, so the missing parent has to be made too.
  const Folders folders = *ResolveFolders(dir / "run");
  ASSERT_TRUE(CreateFolders(folders));
  for (const auto& folder : {folders.data, folders.config, folders.cache})
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  EXPECT_EQ(folders.cache, dir / "run" / "cache");
}

TEST(CreateFolders, AFolderThatCannotBeMadeIsNamed) {
  testing::TempDir dir;
  // No folder can be made beneath a regular file, whatever rights the user has, so this fails for
  // the superuser as well.
  testing::WriteFile(dir / "blocker", "a file where a folder should go");
  const Result<void> made = CreateFolders(*ResolveFolders(dir / "blocker"));
  ASSERT_FALSE(made);
  EXPECT_NE(made.error().find((dir / "blocker" / "data").string()), std::string::npos)
      << made.error();
  EXPECT_TRUE(made.failure().code) << "the system's reason is kept";
}

}  // namespace
}  // namespace tales
