/*
 * Saves records of several kinds to a temporary folder, loads them back and compares both the
 * values and the names of the files on disk. A name that was not saved gives nullopt, while bad
 * names, unreadable bytes and failed writes throw. The tests that overwrite a good save with a
 * failing one share a pattern: save, provoke the error, then check that the old record still loads
 * and that no extra file lies beside it.
 */
#include "shell/storage_handler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using testing::FileNames;
using testing::FileSizeLimit;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Gives events that differ from one another: ManyEvents(2) holds "событие 0" with 0 and 1, then
// "событие 1" with 1 and 2. The count sets the size of the save, which the failure tests use to
// pass a limit.
EventDataList ManyEvents(int count) {
  EventDataList events;
  for (int i = 0; i < count; ++i)
    events.push_back({"событие " + std::to_string(i), i, i + 1});
  return events;
}

// All records are saved before the first is loaded, so a save that disturbed another name's file
// would show. "Мой файл.v2" checks that .bin is appended and does not replace what looks like an
// extension. The empty list must come back as an empty list, not as none.
TEST(StorageHandler, KeepsEachRecordUnderItsNameWithBin) {
  TempDir dir;
  const StorageHandler storage(dir.path());
  const std::pair<std::string, SaveRecord> saves[] = {
      {"user", GameUserData{"u-1", "Маша", 10, 1700000000, 1, 6}},
      {"Мой файл.v2", EventData{std::nullopt, 60, 90}},
      {"note", NotificateData{30, "icon", "Привет", std::nullopt}},
      {"events", ManyEvents(3)},
      {"notes", NotificateDataList{}},
  };
  for (const auto& [name, record] : saves)
    storage.SaveData(record, name);
  for (const auto& [name, record] : saves)
    EXPECT_EQ(storage.LoadData(name), record) << name;
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"events.bin", "note.bin", "notes.bin",
                                                             "user.bin", "Мой файл.v2.bin"}));
}

TEST(StorageHandler, ANameNeverSavedLoadsAsNoneAndTouchesNothing) {
  TempDir dir;
  // The folder does not exist yet, and neither making the handler nor loading may create it.
  EXPECT_EQ(StorageHandler(dir / "data").LoadData("user"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));

  // A folder where the file would be is no file either.
  std::filesystem::create_directories(dir / "data" / "user.bin" / "inside");
  EXPECT_EQ(StorageHandler(dir / "data").LoadData("user"), std::nullopt);
  EXPECT_EQ(FileNames(dir / "data" / "user.bin"), std::vector<std::string>{"inside"});
}

TEST(StorageHandler, LoadsTheOneRecordAtTheStartAndLeavesWhatFollows) {
  TempDir dir;
  const StorageHandler storage(dir.path());
  const SaveRecord first = ManyEvents(2);
  storage.SaveData(first, "events");
  storage.SaveData(GameUserData{}, "user");
  // The file now holds a whole record, a second whole record of another type and four loose bytes.
  // The load has to stop after the first and must not trim the file.
  const std::string bytes = ReadFile(dir / "events.bin") + ReadFile(dir / "user.bin") + "tail";
  WriteFile(dir / "events.bin", bytes);
  EXPECT_EQ(storage.LoadData("events"), first);
  EXPECT_EQ(ReadFile(dir / "events.bin"), bytes);
}

TEST(StorageHandler, SavingTwiceLeavesOnlyTheSecondRecord) {
  TempDir dir;
  const StorageHandler storage(dir.path());
  storage.SaveData(ManyEvents(100), "save");
  // The second record is shorter and of another type, so the load must go by what is in the file
  // now, not by what the name held before.
  storage.SaveData(GameUserData{}, "save");
  EXPECT_EQ(storage.LoadData("save"), SaveRecord(GameUserData{}));
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"save.bin"});
}

TEST(StorageHandler, RefusesNamesThatLeaveTheFolder) {
  TempDir dir;
  const StorageHandler storage(dir / "data");
  // The explicit length 3 keeps the zero byte inside the name; without it the string would end
  // there and be the harmless name "a". As the handler's folder is "data", a file for "../user"
  // would land in dir, which is listed below and must stay empty, without even "data".
  for (const std::string& name :
       {std::string("../user"), std::string("a/b"), std::string("a\0b", 3)}) {
    EXPECT_THROW(storage.SaveData(GameUserData{}, name), FileError) << name;
    EXPECT_THROW(storage.LoadData(name), FileError) << name;
  }
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{});
}

TEST(StorageHandler, AnUnreadableFileIsAnErrorAndStaysAsItWas) {
  TempDir dir;
  const StorageHandler storage(dir.path());
  storage.SaveData(ManyEvents(2), "events");
  const std::string saved = ReadFile(dir / "events.bin");
  // No bytes at all, bytes of a foreign format, and a real save cut in half.
  const std::string broken[] = {"", "not a save file", saved.substr(0, saved.size() / 2)};
  for (const std::string& bytes : broken) {
    WriteFile(dir / "events.bin", bytes);
    try {
      storage.LoadData("events");
      ADD_FAILURE() << "loaded " << bytes.size() << " broken bytes";
    } catch (const DataError& error) {
      EXPECT_NE(std::string(error.what()).find((dir / "events.bin").string()), std::string::npos)
          << error.what();
    }
    EXPECT_EQ(ReadFile(dir / "events.bin"), bytes);
  }
}

// The write is cut short by the file size limit, as by a full disk.
TEST(StorageHandler, AWriteThatFailsMidwayLeavesTheOldFileWhole) {
  TempDir dir;
  const StorageHandler storage(dir.path());
  const SaveRecord old = GameUserData{"u-1", "Маша", 1, 2, 3, 4};
  storage.SaveData(old, "user");

  std::string error;
  try {
    // The names alone make over 320,000 bytes of text (20,000 of 16 bytes or more), far above the
    // 65,536 allowed. The limit is scoped to the try block, so it does not bear on the checks
    // below.
    FileSizeLimit limit(64 * 1024);
    storage.SaveData(ManyEvents(20000), "user");
  } catch (const FileError& e) {
    error = e.what();
  }

  // If nothing was thrown, error is still empty and this fails too.
  EXPECT_TRUE(error.starts_with("cannot write ") && error.ends_with(": File too large")) << error;
  EXPECT_EQ(storage.LoadData("user"), old);
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"user.bin"});
}

TEST(StorageHandler, ARecordThatCannotBeWrittenLeavesTheOldFileWhole) {
  // The byte FF cannot occur in UTF-8. The long name alone is as large as a whole save may be, so
  // anything stored beside it goes over. The last case stays a matter of count: 300,000 events
  // with three values each.
  const struct {
    const char* name;
    SaveRecord record;
    const char* error;
  } cases[] = {
      {"a text that is not UTF-8", EventData{"\xFF", 1, 2}, "UTF-8"},
      // The reader would refuse these, so they must not replace a save that reads.
      {"a file over the size a save may hold",
       GameUserData{std::nullopt, std::string(kMaxSaveFileBytes, 'a'), 0, 1, 0, -1},
       "a save file may hold"},
      {"more values than the reader takes", ManyEvents(300'000), "could not be read back"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const StorageHandler storage(dir.path());
    storage.SaveData(EventData{"старое", 1, 2}, "event");
    try {
      storage.SaveData(c.record, "event");
      ADD_FAILURE() << "saved";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    EXPECT_EQ(storage.LoadData("event"), SaveRecord(EventData{"старое", 1, 2}));
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"event.bin"});
  }
}

TEST(StorageHandler, AFolderThatCannotBeMadeIsAnError) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  // "file" is a regular file, so no folder can be made below it.
  EXPECT_THROW(StorageHandler(dir / "file" / "data").SaveData(GameUserData{}, "user"), FileError);
}

}  // namespace
}  // namespace tales
