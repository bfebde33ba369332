/*
 * Creates temporaries in scratch folders, checks their names, content and error texts, and then
 * checks which ones a sweep removes. An entry's name ties it to the process that made it, and the
 * sweep tests get their cases by varying the parts of that name. Entries of a finished process are
 * made in a child run to its end, and the parent finds them again by their prefix. The order
 * matters: stale entries are made and looked up first, live and lookalike ones are added next, and
 * the sweep comes last.
 */
#include "services/temporary_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/log.h"
#include "support/ended_process.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::FileNames;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunInAProcessThatEnds;
using ::testing::StartsWith;
using testing::TempDir;
using testing::WriteFile;

// The one entry of FOLDER whose name has our form.
fs::path OnlyTemporaryIn(const fs::path& folder) {
  // Only direct entries are looked at, so each level of a tree can be asked on its own. Without a
  // match the failed check does not stop the test, and an empty path is returned because front()
  // of an empty vector is undefined.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".tales-tmp-")) found.push_back(entry.path());
  EXPECT_EQ(found.size(), 1u) << folder;
  return found.empty() ? fs::path() : found.front();
}

// "PID-START-" of a name ".tales-tmp-PID-START-XXXXXX".
std::string MakerOf(const fs::path& temporary) {
  const std::string name = temporary.filename().string();
  const std::size_t prefix = std::string(".tales-tmp-").size(), random = 6;
  // For ".tales-tmp-12-345-AbC123" the length is 24, so 24 - 11 - 6 = 7 characters from position
  // 11 give "12-345-".
  return name.substr(prefix, name.size() - prefix - random);
}

TEST(TemporaryFiles, EachIsNewEmptyAndNamedForItsMaker) {
  TempDir dir;
  WriteFile(dir / "kept.txt", "kept");
  const Result<TemporaryFile> first = CreateTemporaryFile(dir.path());
  const Result<TemporaryFile> second = CreateTemporaryFile(dir.path());
  const Result<fs::path> folder = CreateTemporaryFolder(dir.path());
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(second) << second.error();
  ASSERT_TRUE(folder) << folder.error();
  // Written through the descriptor and read back through the path below, which shows that both
  // belong to the same file. The second file stays unwritten for the size check.
  ASSERT_EQ(::write(first->fd, "abc", 3), 3);
  ::close(first->fd);
  ::close(second->fd);

  const std::string ours = ".tales-tmp-" + std::to_string(::getpid()) + "-";
  for (const fs::path& made : {first->path, second->path, *folder}) {
    EXPECT_EQ(made.parent_path(), dir.path());
    EXPECT_THAT(made.filename().string(), StartsWith(ours));
  }
  EXPECT_NE(first->path, second->path);
  EXPECT_EQ(ReadFile(first->path), "abc");
  EXPECT_TRUE(fs::is_regular_file(second->path));
  EXPECT_EQ(fs::file_size(second->path), 0u);
  EXPECT_TRUE(fs::is_empty(*folder));
  EXPECT_EQ(ReadFile(dir / "kept.txt"), "kept");
}

// The reasons are the system's own texts, one for a missing path and one for a path that is a
// file.
TEST(TemporaryFiles, AFolderThatCannotHoldOneGivesTheReason) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  const struct {
    fs::path folder;
    const char* reason;
  } cases[] = {
      {dir / "missing", "No such file or directory"},
      {dir / "file", "Not a directory"},
  };
  for (const auto& c : cases) {
    const Result<TemporaryFile> file = CreateTemporaryFile(c.folder);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(),
              "cannot create a temporary file in " + c.folder.string() + ": " + c.reason);
    const Result<fs::path> folder = CreateTemporaryFolder(c.folder);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(),
              "cannot create a temporary folder in " + c.folder.string() + ": " + c.reason);
  }
  EXPECT_THAT(FileNames(dir.path()), ElementsAre("file"));
}

TEST(SweepStaleTemporaries, RemovesWhatEndedRunsLeftAndNothingElse) {
  TempDir dir;
  const fs::path swept = dir / "cache";
  fs::create_directories(swept / "a" / "b");
  fs::create_directories(dir / "elsewhere");
  // Left behind by a run that was killed: a file, one deep down, and a folder with its content.
  const pid_t ended = RunInAProcessThatEnds([&] {
    for (const fs::path& folder : {swept, swept / "a" / "b", dir / "elsewhere"})
      if (!CreateTemporaryFile(folder)) throw std::runtime_error("no temporary");
    // The folder gets nested content, so removing it takes more than deleting an empty folder.
    const Result<fs::path> folder = CreateTemporaryFolder(swept / "a");
    if (!folder) throw std::runtime_error("no temporary folder");
    WriteFile(*folder / "book" / "scene.json", "{}");
  });
  // These lookups come before anything else is added, while each folder still holds exactly one
  // entry with the prefix.
  const fs::path staleFile = OnlyTemporaryIn(swept);
  const fs::path staleDeep = OnlyTemporaryIn(swept / "a" / "b");
  const fs::path staleFolder = OnlyTemporaryIn(swept / "a");
  const fs::path outside = OnlyTemporaryIn(dir / "elsewhere");
  const std::string endedMaker = MakerOf(staleFile);

  // This process is running: its temporaries stay. One under its process id with another start
  // time is of an earlier process that had the same id.
  const Result<TemporaryFile> live = CreateTemporaryFile(swept);
  ASSERT_TRUE(live) << live.error();
  ::close(live->fd);
  const std::string liveMaker = MakerOf(live->path);
  const auto startAt = liveMaker.find('-') + 1;
  // With the maker "12-345-", startAt is 3, stoull reads 345 and stops at the dash, and the reused
  // name begins ".tales-tmp-12-346-".
  const std::string otherStart = std::to_string(std::stoull(liveMaker.substr(startAt)) + 1);
  const fs::path reused =
      swept / (".tales-tmp-" + liveMaker.substr(0, startAt) + otherStart + "-AbC123");
  WriteFile(reused, "an earlier process with the same id");

  // The user's own files, with names like ours.
  const std::vector<std::string> lookalikes = {"prefs.json.tmp",
                                               ".tales-tmp-notes",
                                               ".tales-tmp-" + endedMaker + "abcdef.txt",
                                               ".tales-tmp-" + endedMaker + "abcde",
                                               "tales-tmp-" + endedMaker + "abcdef",
                                               ".tales-tmp-" + endedMaker + "ab/def"};
  // Each name misses the form in one respect, such as five characters at the end instead of six.
  // The last one holds a slash, so it becomes a file inside a folder whose name ends too early.
  for (const std::string& name : lookalikes)
    WriteFile(swept / name, "the user's");
  // A link in our form is not followed, nor removed.
  WriteFile(dir / "target" / "precious.txt", "kept");
  // The name alone would mark the link as stale, so only its being a link can keep it.
  const fs::path link = swept / (".tales-tmp-" + endedMaker + "Link00");
  fs::create_directory_symlink(dir / "target", link);

  LogCapture log;
  SweepStaleTemporaries(swept);

  // symlink_status asks about the entry itself, where a plain exists would follow a link and
  // answer for its target.
  for (const fs::path& gone : {staleFile, staleDeep, staleFolder, reused})
    EXPECT_FALSE(fs::exists(fs::symlink_status(gone))) << gone;
  for (const fs::path& kept : {live->path, outside, link})
    EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
  for (const std::string& name : lookalikes)
    EXPECT_EQ(ReadFile(swept / name), "the user's") << name;
  EXPECT_EQ(ReadFile(dir / "target" / "precious.txt"), "kept");
  EXPECT_TRUE(fs::is_directory(swept / "a" / "b"));

  // One line for each of the four removed entries; the files inside the removed folder get none of
  // their own.
  ASSERT_EQ(log.lines().size(), 4u);
  const std::string byEnded = ", a temporary left by process " + std::to_string(ended);
  EXPECT_TRUE(log.Contains("Removed " + staleFile.string() + byEnded));
  EXPECT_TRUE(log.Contains("Removed " + staleDeep.string() + byEnded));
  EXPECT_TRUE(log.Contains("Removed " + staleFolder.string() + byEnded));
  EXPECT_THAT(log.lines(), ::testing::Contains(HasSubstr("Removed " + reused.string())));
}

TEST(SweepStaleTemporaries, LeavesATemporaryOfAnotherUserAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempDir dir;
  RunInAProcessThatEnds([&] {
    if (!CreateTemporaryFile(dir.path())) throw std::runtime_error("no temporary");
  });
  const fs::path stale = OnlyTemporaryIn(dir.path());
  // Only the owner changes. The name still points to an ended process, which would otherwise be
  // reason enough to remove the file.
  ASSERT_EQ(::chown(stale.c_str(), 65534, 65534), 0);
  SweepStaleTemporaries(dir.path());
  EXPECT_TRUE(fs::exists(stale));
}

}  // namespace
}  // namespace tales
