// At start the application removes the temporaries that killed runs left in its own folders,
// and nothing else: not those of a run still going, not the user's files, not what lies
// elsewhere.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/temporary_files.h"
#include "support/ended_process.h"
#include "support/program.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadFile;
using testing::RunInAProcessThatEnds;
using testing::RunProgram;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteFile;

// The entries of FOLDER whose names have our form.
std::vector<fs::path> TemporariesIn(const fs::path& folder) {
  // Looks at the folder's own entries, not inside its subfolders, and throws if the folder does
  // not exist.
  std::vector<fs::path> found;
  // The prefix alone decides, so the user's `.tales-tmp-notes` would count too. The lists are
  // therefore taken before that file is written.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".tales-tmp-")) found.push_back(entry.path());
  return found;
}

TEST(StartUp, SweepsWhatKilledRunsLeftInItsFoldersAndNothingElse) {
  TempDir dir;
  WriteFile(dir / "content" / "settings.json", R"({"firstScene": "Start"})");
  WriteFile(dir / "content" / "scenes" / "Scenes" / "Start.json",
            R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]}]})");
  // The same check runs for both ways of choosing the folders: by option and by environment. In
  // the second case `beside` is the parent of the data folder, so a sweep that strayed one level
  // up would be caught.
  const struct {
    const char* name;
    std::vector<std::string> words;  // after "run --headless"
    std::vector<std::pair<std::string, fs::path>> environment;
    fs::path config, data, cache, beside;  // `beside` is no folder of the application's
  } cases[] = {
      {"--data-dir",
       {"--data-dir", (dir / "app").string()},
       {},
       dir / "app" / "config",
       dir / "app" / "data",
       dir / "app" / "cache",
       dir / "app" / "other"},
      {"the XDG folders",
       {},
       {{"XDG_CONFIG_HOME", dir / "xdg" / "config"},
        {"XDG_DATA_HOME", dir / "xdg" / "share"},
        {"XDG_CACHE_HOME", dir / "xdg" / "cache"}},
       dir / "xdg" / "config" / "tales",
       dir / "xdg" / "share" / "tales",
       dir / "xdg" / "cache" / "tales",
       dir / "xdg" / "share"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one case, so each case sets its variables on an object of its own.
    ScopedEnv env;
    for (const auto& [name, value] : c.environment)
      env.Set(name, value.string());
    const fs::path downloads = c.cache / "addressables" / "downloads";
    const fs::path bundles = c.cache / "addressables" / "bundles";
    for (const fs::path& folder : {c.config, c.data, downloads, bundles, c.beside})
      fs::create_directories(folder);

    // The leftovers must belong to a process that is gone, since the sweep spares those of a
    // running one. Only the process number comes back from here, so the paths are found afterwards
    // by listing the folders.
    const pid_t killed = RunInAProcessThatEnds([&] {
      for (const fs::path& folder : {c.config, c.data, downloads, c.beside}) {
        const Result<TemporaryFile> left = CreateTemporaryFile(folder);
        if (!left || ::write(left->fd, "cut", 3) != 3) throw std::runtime_error("no temporary");
      }
      // A bundle being unpacked is a folder with files in it, so the sweep has to remove a whole
      // tree and not just single files.
      const Result<fs::path> unpacking = CreateTemporaryFolder(bundles);
      if (!unpacking) throw std::runtime_error("no temporary folder");
      WriteFile(*unpacking / "Kolobok.json", "{}");
    });
    std::vector<fs::path> stale;
    for (const fs::path& folder : {c.config, c.data, downloads, bundles})
      for (const fs::path& left : TemporariesIn(folder))
        stale.push_back(left);
    // One file each in config, data and downloads, and one folder in bundles, make 4. Without this
    // check an empty list would let the loop over `stale` pass without testing anything.
    ASSERT_EQ(stale.size(), 4u);
    const std::vector<fs::path> elsewhere = TemporariesIn(c.beside);
    ASSERT_EQ(elsewhere.size(), 1u);
    // This test is a run still going.
    const Result<TemporaryFile> live = CreateTemporaryFile(c.config);
    // The descriptor is closed before the program runs, so the file has to be spared without being
    // held open.
    ASSERT_TRUE(live) << live.error();
    ::close(live->fd);
    // Two near misses: this name ends like a temporary but lacks the prefix, and the next has the
    // prefix but no more of the form than that.
    WriteFile(c.config / "prefs.json.tmp", "the user's");
    WriteFile(c.data / ".tales-tmp-notes", "the user's");

    std::vector<std::string> words = {TALES_BINARY,
                                      "run",
                                      "--headless",
                                      "--frames",
                                      "1",
                                      "--content",
                                      (dir / "content").string()};
    // Empty for the XDG case, where the environment alone points to the folders.
    words.insert(words.end(), c.words.begin(), c.words.end());
    const auto run = RunProgram(words);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    for (const fs::path& left : stale) {
      EXPECT_FALSE(fs::exists(left)) << left;
      // The line end after the process number keeps a longer number with the same first digits
      // from matching.
      EXPECT_THAT(run.out, HasSubstr("Removed " + left.string() + ", a temporary left by process " +
                                     std::to_string(killed) + "\n"));
    }
    EXPECT_TRUE(fs::exists(elsewhere.front()));
    EXPECT_TRUE(fs::exists(live->path));
    // The log must not claim a removal that did not happen.
    EXPECT_THAT(run.out, Not(HasSubstr(live->path.string())));
    EXPECT_EQ(ReadFile(c.config / "prefs.json.tmp"), "the user's");
    EXPECT_EQ(ReadFile(c.data / ".tales-tmp-notes"), "the user's");
  }
}

}  // namespace
}  // namespace tales
