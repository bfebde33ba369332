/*
 * Checks reading a whole file under a size limit and replacing a file's content, each test in its
 * own scratch folder. A read can end in an error, in success without content for a missing file,
 * or in success with the bytes. A replace is judged by what the folder holds afterwards: one
 * writer's complete content under the name and no leftover beside it, even while a second thread
 * or process writes the same name.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <future>

#include "services/whole_file.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using testing::FileNames;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(ReadWholeFile, GivesTheBytesOrNoneForAMissingFile) {
  TempDir dir;
  const auto missing = ReadWholeFile(dir / "missing.bin", 100);
  ASSERT_TRUE(missing) << missing.error();
  // The Result succeeds and the optional inside it is empty, so a caller can tell an absent file
  // from a failed read.
  EXPECT_EQ(*missing, std::nullopt);
  // The explicit length keeps the zero byte; built from the bare literal, the string would end
  // after "a". The limit of 3 below equals the size, so a file exactly at the limit is still read.
  WriteFile(dir / "a.bin", std::string("a\0b", 3));
  const auto present = ReadWholeFile(dir / "a.bin", 3);
  ASSERT_TRUE(present) << present.error();
  EXPECT_EQ(*present, std::string("a\0b", 3));
}

TEST(ReadWholeFile, RefusesWhatIsNoSmallRegularFile) {
  TempDir dir;
  WriteFile(dir / "big.bin", std::string(101, 'x'));
  std::filesystem::create_directory(dir / "folder.bin");
  EXPECT_FALSE(ReadWholeFile(dir / "big.bin", 100));
  EXPECT_FALSE(ReadWholeFile(dir / "folder.bin", 100));
}

TEST(ReplaceFile, PutsTheNewContentUnderTheNameAndNothingBeside) {
  TempDir dir;
  ASSERT_TRUE(ReplaceFile(dir / "a.bin", "first"));
  ASSERT_TRUE(ReplaceFile(dir / "a.bin", "second"));
  EXPECT_EQ(ReadFile(dir / "a.bin"), "second");
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"a.bin"});
}

TEST(ReplaceFile, AFailedReplaceLeavesTheFolderAsItWas) {
  TempDir dir;
  EXPECT_FALSE(ReplaceFile(dir / "missing" / "a.bin", "x"));
  // A non-empty folder under the name cannot be replaced by a file.
  WriteFile(dir / "taken.bin" / "inside", "kept");
  EXPECT_FALSE(ReplaceFile(dir / "taken.bin", "x"));
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"taken.bin"});
  EXPECT_EQ(ReadFile(dir / "taken.bin" / "inside"), "kept");
}

// Each writer puts its own content in place again and again while the other does the same.
TEST(ReplaceFile, TwoWritersAtOnceNeverFailAndLeaveOneWholeFile) {
  constexpr int kRounds = 100;
  // Each content is one repeated letter, so a mixed or cut-off file equals neither string.
  const std::string mine(64 * 1024, 'm'), theirs(64 * 1024, 't');
  // The first failure, or "" when every round succeeded.
  const auto writeRounds = [](const std::filesystem::path& file, const std::string& bytes) {
    for (int round = 0; round < kRounds; ++round)
      if (const Result<void> written = ReplaceFile(file, bytes); !written) return written.error();
    return std::string();
  };
  const struct {
    const char* name;
    // Runs both writers at once; what failed, or "".
    std::function<std::string(const std::filesystem::path& file)> writeBoth;
  } cases[] = {
      {"another thread",
       [&](const std::filesystem::path& file) {
         // Without launch::async the call could be deferred until get(), and the writers would run
         // one after the other.
         auto other = std::async(std::launch::async, writeRounds, file, theirs);
         const std::string failed = writeRounds(file, mine);
         const std::string otherFailed = other.get();
         return failed + otherFailed;
       }},
      {"another process",
       [&](const std::filesystem::path& file) {
         const pid_t child = fork();
         // _exit ends the child without running destructors, so its copy of TempDir cannot clean
         // up the folder the parent is still using. The outcome travels back as the exit code.
         if (child == 0) _exit(writeRounds(file, theirs).empty() ? 0 : 1);
         const std::string failed = writeRounds(file, mine);
         int status = 0;
         waitpid(child, &status, 0);
         // The wait above makes sure the child has finished before the folder is inspected. A
         // child ended by a signal has no exit code and counts as failed.
         const bool otherFailed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
         return failed + (otherFailed ? "the other process failed" : "");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    EXPECT_EQ(c.writeBoth(dir / "a.bin"), "");
    const std::string left = ReadFile(dir / "a.bin");
    EXPECT_TRUE(left == mine || left == theirs);
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"a.bin"});
  }
}

TEST(WholeFile, AFailureNamesTheFileAndTheReason) {
  TempDir dir;
  WriteFile(dir / "big.bin", std::string(101, 'x'));
  std::filesystem::create_directory(dir / "folder.bin");
  struct Case {
    std::filesystem::path file;
    std::string says;
  };
  const Case cases[] = {
      {dir / "big.bin", (dir / "big.bin").string() + " is larger than 100 bytes"},
      {dir / "folder.bin", (dir / "folder.bin").string() + " is not a regular file"},
  };
  for (const Case& c : cases) {
    const auto read = ReadWholeFile(c.file, 100);
    ASSERT_FALSE(read) << c.file;
    EXPECT_EQ(read.error(), c.says);
  }
  const auto missing = dir / "missing" / "a.bin";
  const Result<void> written = ReplaceFile(missing, "x");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "cannot create a temporary file in " + missing.parent_path().string() +
                                 ": No such file or directory");
  // The failure carries the error code besides the text, so a caller can decide on it without
  // parsing the message.
  EXPECT_EQ(written.failure().code, std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace tales
