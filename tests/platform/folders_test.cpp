/*
 * Checks where ResolveFolders puts the data, config and cache folders, and that SetAppFolders
 * creates them and changes what AppFolders returns only when that succeeds. The resolving tests
 * run under a controlled set of environment variables, the others inside temporary folders.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace tales {
namespace {

// Sets the folder variables for one test and puts the previous values back afterwards.
class FolderEnvironment : public ::testing::Test {
 protected:
  FolderEnvironment() {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
      const char* value = std::getenv(name);
      // Copied at once, since the pointer from getenv may not survive later changes to the
      // environment. An empty optional records that the variable was not set, which differs from
      // being set to nothing.
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(name);
    }
    setenv("HOME", "/home/reader", 1);
  }
  ~FolderEnvironment() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(FolderEnvironment, ARootHoldsAllThreeFolders) {
  // Must have no effect: a given root wins over the variables, and no tales folder is added
  // beneath it.
  setenv("XDG_DATA_HOME", "/elsewhere", 1);
  const Folders folders = ResolveFolders("/opt/run");
  EXPECT_EQ(folders.data, "/opt/run/data");
  EXPECT_EQ(folders.config, "/opt/run/config");
  EXPECT_EQ(folders.cache, "/opt/run/cache");
}

TEST_F(FolderEnvironment, XdgDefaultsLieUnderTheHomeFolder) {
  const Folders folders = ResolveFolders(std::nullopt);
  EXPECT_EQ(folders.data, "/home/reader/.local/share/tales");
  EXPECT_EQ(folders.config, "/home/reader/.config/tales");
  EXPECT_EQ(folders.cache, "/home/reader/.cache/tales");
}

TEST_F(FolderEnvironment, AbsoluteXdgVariablesWinAndRelativeOnesAreIgnored) {
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  // An empty variable counts as unset, so the cache falls back to the home folder.
  setenv("XDG_CACHE_HOME", "", 1);
  const Folders folders = ResolveFolders(std::nullopt);
  EXPECT_EQ(folders.data, "/srv/data/tales");
  EXPECT_EQ(folders.config, "/home/reader/.config/tales");
  EXPECT_EQ(folders.cache, "/home/reader/.cache/tales");
}

TEST(AppFolders, SettingCreatesTheFoldersAndKeepsThem) {
  testing::TempDir dir;
  SetAppFolders(ResolveFolders(dir / "run"));
  for (const auto& folder : {AppFolders().data, AppFolders().config, AppFolders().cache})
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  EXPECT_EQ(AppFolders().cache, dir / "run" / "cache");
}

TEST(AppFolders, AFolderThatCannotBeMadeIsNamedAndTheOldValueStays) {
  testing::TempDir dir;
  // Gives AppFolders a known value first, which the last check expects to find unchanged.
  SetAppFolders(ResolveFolders(dir / "good"));
  // No folder can be created beneath a plain file, so making blocker/data fails whatever the
  // user's rights.
  testing::WriteFile(dir / "blocker", "a file where a folder should go");
  try {
    SetAppFolders(ResolveFolders(dir / "blocker"));
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find((dir / "blocker" / "data").string()),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(AppFolders().data, dir / "good" / "data");
}

}  // namespace
}  // namespace tales
