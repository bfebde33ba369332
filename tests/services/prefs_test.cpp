/*
 * Exercises PreferenceStore against real files in a temporary folder: what a reopened store reads
 * back, what happens to a file it cannot use, and what is left on disk when a save fails. Values
 * are often written through one store and checked through a second one on the same path, so that
 * the answer comes from the disk and not from memory. A simulated crash and a file size limit run
 * in a child process, because they would end or cripple the test process itself. LogCapture has to
 * exist before the call whose log lines are checked.
 */
#include "services/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/engine.h"
#include "services/temporary_files.h"
#include "support/ended_process.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using testing::FileNames;
using testing::ReadFile;
using testing::RunInAProcessThatEnds;
using testing::TempDir;
using testing::WriteFile;

TEST(PreferenceStore, ValuesAndKindsSurviveAReopen) {
  TempDir dir;
  {
    // The block ends the first store before the second one opens the file, so no value held in
    // memory can answer the reads below.
    PreferenceStore store(dir / "prefs.json");
    store.SetString("currentLang", "en");
    store.SetInt("isAcceptPlolicy", 1);
    store.SetInt("negative", -7);
    store.SetString("empty", "");
    store.SetString("cyrillic", "Колобок");
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store(dir / "prefs.json");
  EXPECT_EQ(store.GetString("currentLang", "ru"), "en");
  EXPECT_EQ(store.GetInt("isAcceptPlolicy", 0), 1);
  EXPECT_EQ(store.GetInt("negative", 0), -7);
  EXPECT_TRUE(store.HasKey("empty"));
  // The default differs from the stored text, which tells an empty value from a missing key.
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString("cyrillic"), "Колобок");
  // A key read as the other kind gives the default, yet the key exists.
  EXPECT_TRUE(store.HasKey("isAcceptPlolicy"));
  EXPECT_EQ(store.GetString("isAcceptPlolicy", "none"), "none");
  EXPECT_EQ(store.GetInt("currentLang", 5), 5);
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing", 3), 3);
  EXPECT_EQ(store.GetString("missing", "x"), "x");
}

// A key holds one value of one kind. After SetString the number 4 is gone, so GetInt gives its
// default -1 instead of the old number, and the same holds the other way round.
TEST(PreferenceStore, WritingTheOtherKindReplacesTheValue) {
  TempDir dir;
  PreferenceStore store(dir / "prefs.json");
  store.SetInt("key", 4);
  store.SetString("key", "four");
  EXPECT_EQ(store.GetString("key"), "four");
  EXPECT_EQ(store.GetInt("key", -1), -1);
  store.SetInt("key", 5);
  EXPECT_EQ(store.GetInt("key"), 5);
  EXPECT_EQ(store.GetString("key", "none"), "none");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(dir / "prefs.json").GetInt("key"), 5);
}

TEST(PreferenceStore, SaveCreatesAMissingFolder) {
  TempDir dir;
  auto file = dir.path() / "config" / "tales" / "prefs.json";
  PreferenceStore store(file);
  store.SetString("currentLang", "ru");
  // Neither opening the store nor setting a value touches the disk; the folders appear with Save.
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file).GetString("currentLang"), "ru");
}

// Sets a value and ends the process without closing the store, as a crash would.
[[noreturn]] void SetAndCrash(const std::filesystem::path& file) {
  PreferenceStore store(file);
  store.SetInt("isAcceptPlolicy", 1);
  // _exit ends the process without running destructors, so the store gets no chance to write its
  // change as it closes.
  _exit(0);
}

// Closing writes only when something was set: the untouched store leaves no file behind, while the
// second one is written without a call to Save.
TEST(PreferenceStore, UnsavedChangesReachTheDiskWhenTheStoreClosesButNotInACrash) {
  TempDir dir;
  auto file = dir / "prefs.json";
  { PreferenceStore untouched(file); }
  EXPECT_FALSE(std::filesystem::exists(file));

  {
    PreferenceStore store(file);
    store.SetString("currentLang", "en");
  }
  const std::string closed = ReadFile(file);
  EXPECT_EQ(PreferenceStore(file).GetString("currentLang"), "en");

  // The child touches the same file as the parent, so the bytes kept in closed show whether the
  // crash changed anything.
  EXPECT_EXIT(SetAndCrash(file), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile(file), closed);
  EXPECT_FALSE(PreferenceStore(file).HasKey("isAcceptPlolicy"));
}

// The files come in the unspecified order of directory_iterator, so a caller has to tell them
// apart by content, not by position.
std::vector<std::filesystem::path> SetAsideFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("prefs.json.broken-"))
      found.push_back(entry.path());
  return found;
}

// Whole seconds since the Unix epoch, the number that follows "prefs.json.broken-" in the names of
// files set aside.
std::int64_t Now() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// A file content the store must refuse as a whole, with the name its test gets.
struct Unreadable {
  std::string name;
  std::string bytes;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter. Without
// it the object would be shown as a dump of its raw memory.
void PrintTo(const Unreadable& unreadable, std::ostream* out) {
  *out << unreadable.name;
}

class UnreadablePreferences : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadablePreferences, AreSetAsideWithOneLogLineAndTheStoreStartsEmpty) {
  TempDir dir;
  // Earlier broken files under every name the clock could give now stay as they are.
  const std::int64_t start = Now();
  // Takes four names, for the current second and the three after it. If start were 100, the
  // suffixes 100 to 103 would be in use, and a store opened within that time has to find another
  // name instead of replacing one of them.
  for (std::int64_t second = start; second <= start + 3; ++second)
    WriteFile(dir / ("prefs.json.broken-" + std::to_string(second)), "an earlier one");
  WriteFile(dir / "prefs.json", GetParam().bytes);

  LogCapture capture;
  PreferenceStore store(dir / "prefs.json");
  // Several rows hold a readable start such as {"a": 1 before the fault. Nothing of it is kept: a
  // file is taken whole or not at all.
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));

  std::vector<std::filesystem::path> setAside;
  for (const auto& file : SetAsideFiles(dir.path()))
    if (ReadFile(file) != "an earlier one") setAside.push_back(file);
  // Four earlier files and the new one make five, so no earlier file was replaced.
  ASSERT_EQ(SetAsideFiles(dir.path()).size(), 5u);
  ASSERT_EQ(setAside.size(), 1u);
  EXPECT_EQ(ReadFile(setAside[0]), GetParam().bytes);
  ASSERT_EQ(capture.lines().size(), 1u);
  // The reason inside the parentheses differs from row to row, so the check covers the fixed text
  // on both sides of it.
  EXPECT_TRUE(capture.lines()[0].starts_with("Preferences unreadable (")) << capture.lines()[0];
  EXPECT_TRUE(capture.lines()[0].ends_with("), set aside as " + setAside[0].filename().string() +
                                           "; starting empty"))
      << capture.lines()[0];

  // The store stays usable after the refusal, and saving makes a new prefs.json without touching
  // the file set aside.
  store.SetInt("a", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(dir / "prefs.json").GetInt("a"), 2);
  EXPECT_EQ(ReadFile(setAside[0]), GetParam().bytes);
}

// AboveInt and BelowInt are the first numbers outside a 32-bit int, 2^31 and -2^31 - 1. TooLarge
// holds a text of 1048576 bytes, and with the nine bytes around it the file comes to 1048585.
INSTANTIATE_TEST_SUITE_P(
    BrokenOrWrongShape, UnreadablePreferences,
    ::testing::Values(Unreadable{"Empty", ""}, Unreadable{"NotJson", "not json"},
                      Unreadable{"CutShort", "{\"a\": 1"}, Unreadable{"Array", "[1, 2]"},
                      Unreadable{"Text", "\"text\""}, Unreadable{"Fraction", "{\"a\": 1.5}"},
                      Unreadable{"Boolean", "{\"a\": true}"}, Unreadable{"Null", "{\"a\": null}"},
                      Unreadable{"List", "{\"a\": [1]}"},
                      Unreadable{"Object", "{\"a\": {\"b\": 1}}"},
                      Unreadable{"AboveInt", "{\"a\": 2147483648}"},
                      Unreadable{"BelowInt", "{\"a\": -2147483649}"},
                      Unreadable{"Trailing", "{\"a\": 1} trailing"},
                      Unreadable{"NotUtf8", "{\"a\": \"\xff\"}"},
                      Unreadable{"TooLarge", "{\"a\": \"" + std::string(1 << 20, 'x') + "\"}"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(PreferenceStore, ExtremeIntegersAreKept) {
  TempDir dir;
  WriteFile(dir / "prefs.json", "{\"low\": -2147483648, \"high\": 2147483647}");
  PreferenceStore store(dir / "prefs.json");
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would give a wider type.
  EXPECT_EQ(store.GetInt("low"), -2147483647 - 1);
  EXPECT_EQ(store.GetInt("high"), 2147483647);
}

// Runs in a child process that may write no more than a few bytes to any file, so the flush
// fails halfway through the temporary file, as it would on a full disk. Exits 0 when Save
// reported the failure with one log line.
[[noreturn]] void SaveUnderAFileSizeLimit(const std::filesystem::path& file) {
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with EFBIG instead, whose text is the "File too large" expected
  // below.
  signal(SIGXFSZ, SIG_IGN);
  PreferenceStore store(file);
  store.SetString("currentLang", "ru");
  store.SetString("large", std::string(64 * 1024, 'x'));
  // Sixteen bytes are far less than the 65536 of the large text, so the write starts and then
  // fails. The limit is set after the store has opened its file.
  rlimit limit{16, 16};
  setrlimit(RLIMIT_FSIZE, &limit);
  LogCapture capture;
  bool saved = store.Save();
  bool logged = capture.lines().size() == 1 &&
                capture.lines()[0].starts_with("Preferences not saved: cannot write ") &&
                capture.lines()[0].ends_with(": File too large");
  // Leaves without destroying the store, whose destructor writes unsaved changes and would run
  // under the limit. A wrong result or a wrong log line gives exit code 1, which the parent
  // reports.
  _exit(!saved && logged ? 0 : 1);
}

// The limit lowers the hard value too, which an unprivileged process cannot raise again, hence the
// child process.
TEST(PreferenceStore, AWriteCutShortLeavesTheOldFileWhole) {
  TempDir dir;
  {
    PreferenceStore store(dir / "prefs.json");
    store.SetString("currentLang", "en");
    ASSERT_TRUE(store.Save());
  }
  const std::string old = ReadFile(dir / "prefs.json");

  EXPECT_EXIT(SaveUnderAFileSizeLimit(dir / "prefs.json"), ::testing::ExitedWithCode(0), "");

  EXPECT_EQ(ReadFile(dir / "prefs.json"), old);
  // A single name also shows that the half-written temporary was removed.
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(PreferenceStore(dir / "prefs.json").GetString("currentLang"), "en");
}

TEST(PreferenceStore, ATemporaryThatCannotBeCreatedLeavesTheOldFileWhole) {
  TempDir dir;
  {
    PreferenceStore store(dir / "prefs.json");
    store.SetString("currentLang", "en");
    ASSERT_TRUE(store.Save());
  }
  const std::string old = ReadFile(dir / "prefs.json");

  PreferenceStore store(dir / "prefs.json");
  store.SetString("currentLang", "ru");
  {
    LogCapture capture;
    // No descriptor is left to open a file with.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // Lowers the soft limit and keeps the hard one, so that the process may raise it again
    // afterwards. Descriptors already open go on working; opening a new one fails with EMFILE.
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    const bool written = store.Save();
    // Restored before the first check: a failed ASSERT leaves the test at once, and the limit
    // would then stay in force for the tests that follow. The result of Save is kept in a variable
    // for this reason.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_FALSE(written);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "Preferences not saved: cannot create a temporary file in " +
                                      dir.path().string() + ": Too many open files");
  }
  EXPECT_EQ(ReadFile(dir / "prefs.json"), old);
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
  // A failed save loses nothing in memory, so the same store can save again below once descriptors
  // are available.
  EXPECT_EQ(store.GetString("currentLang"), "ru");

  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(dir / "prefs.json").GetString("currentLang"), "ru");
}

// Neither a temporary a killed run left nor a file of the user's with a like name is read,
// written or removed; sweeping ours away is for the start-up.
TEST(PreferenceStore, FilesBesideTheStoreAreLeftAsTheyAre) {
  TempDir dir;
  {
    PreferenceStore store(dir / "prefs.json");
    store.SetInt("isAcceptPlolicy", 1);
    ASSERT_TRUE(store.Save());
  }
  // Stops in the middle of a key and holds 0 where the real file holds 1. Reading it by mistake
  // would show either as a log line or as the wrong number.
  const std::string cut = "{\"isAcceptPlolicy\": 0, \"curr";
  // The temporary is made in a process that has ended by the time the store opens, so it has no
  // living owner.
  RunInAProcessThatEnds([&] {
    const Result<TemporaryFile> left = CreateTemporaryFile(dir.path());
    if (!left || ::write(left->fd, cut.data(), cut.size()) != static_cast<ssize_t>(cut.size()))
      throw std::runtime_error("no temporary");
  });
  WriteFile(dir / "prefs.json.tmp", cut);
  const std::vector<std::string> beside = FileNames(dir.path());
  // The store's file, the temporary from the child and prefs.json.tmp.
  ASSERT_EQ(beside.size(), 3u);

  LogCapture capture;
  PreferenceStore store(dir / "prefs.json");
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(store.GetInt("isAcceptPlolicy"), 1);
  store.SetString("currentLang", "en");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(dir / "prefs.json").GetString("currentLang"), "en");
  // The same names as before: Save removed nothing and left no temporary of its own.
  EXPECT_EQ(FileNames(dir.path()), beside);
  for (const std::string& name : beside) {
    if (name == "prefs.json") continue;
    EXPECT_EQ(ReadFile(dir / name), cut) << name;
  }
}

TEST(PreferenceStore, AFileThatCannotBeOpenedIsSetAsideWithTheSystemsReason) {
  TempDir dir;
  // Opening such a link fails with ELOOP whoever runs the test, whereas a file without read
  // permission would still open for root.
  std::filesystem::create_symlink("prefs.json", dir / "prefs.json");  // a link to itself
  LogCapture capture;
  PreferenceStore store(dir / "prefs.json");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.lines()[0].starts_with(
      "Preferences unreadable (cannot open " + (dir / "prefs.json").string() +
      ": Too many levels of symbolic links), set aside as prefs.json.broken-"))
      << capture.lines()[0];
  EXPECT_FALSE(store.HasKey("currentLang"));
  store.SetString("currentLang", "en");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(dir / "prefs.json").GetString("currentLang"), "en");
}

// A plain file stands where a parent folder is needed, so the folders cannot be created. The value
// stays readable in memory and the obstacle is not replaced.
TEST(PreferenceStore, SaveIntoAFolderThatCannotBeMadeFailsWithALogLine) {
  TempDir dir;
  WriteFile(dir / "occupied", "a file, not a folder");
  PreferenceStore store(dir / "occupied" / "config" / "prefs.json");
  store.SetInt("isAcceptPlolicy", 1);

  LogCapture capture;
  EXPECT_FALSE(store.Save());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.lines()[0].starts_with("Preferences not saved: "));
  EXPECT_EQ(store.GetInt("isAcceptPlolicy"), 1);
  EXPECT_EQ(ReadFile(dir / "occupied"), "a file, not a folder");
}

// The store is shared, so it outlives the engine destroyed at the end of the block. The value is
// then read from memory, as nothing has called Save. An engine without services gives a null
// pointer from FindService.
TEST(Prefs, TheEngineReachesTheStoreItWasGiven) {
  TempDir dir;
  auto store = std::make_shared<PreferenceStore>(dir / "prefs.json");
  {
    Services services;
    services.Add(store);
    Engine engine(std::move(services));
    engine.Service<PreferenceStore>().SetString("currentLang", "en");
  }
  EXPECT_EQ(store->GetString("currentLang"), "en");
  EXPECT_EQ(Engine().FindService<PreferenceStore>(), nullptr);
}

}  // namespace
}  // namespace tales
