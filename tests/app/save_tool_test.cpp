/*
 * Runs SaveDump and SaveWrite in process, against real files in a temporary folder, with string
 * streams in place of the console. StorageHandler stands on the other side of each check: it
 * writes the files that SaveDump prints and reads back what SaveWrite wrote, so the tools are held
 * to the format the program itself uses. Refused writes are checked by comparing the bytes of the
 * file before and after the call.
 */
#include "app/save_tool.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "shell/storage_handler.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using Json = nlohmann::ordered_json;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// What one call left behind. Write leaves `out` empty, since SaveWrite is given only an error
// stream.
struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

ToolRun Dump(const std::filesystem::path& file) {
  std::ostringstream out, err;
  const int code = SaveDump(file.string(), out, err);
  return {code, out.str(), err.str()};
}

ToolRun Write(const std::filesystem::path& file, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream err;
  const int code = SaveWrite(file.string(), in, err);
  return {code, "", err.str()};
}

TEST(SaveDump, PrintsTheRecordAsOneJsonObject) {
  TempDir dir;
  // The handler adds the extension: a record saved as "user" is the file user.bin, which Dump
  // opens directly.
  const StorageHandler storage(dir.path());
  storage.SaveData(GameUserData{std::nullopt, "Маша", 5, 100000000000, 1, -1}, "user");
  storage.SaveData(EventDataList{{"Колобок", 1, 2}, {std::nullopt, 3, 4}}, "events");

  const ToolRun user = Dump(dir / "user.bin");
  // An assertion, because parsing the output of a failed dump would throw and hide the message in
  // `err`.
  ASSERT_EQ(user.code, 0) << user.err;
  // Both sides are parsed, so spacing does not matter. The order of the fields does: ordered_json
  // keeps them in sequence and compares them that way.
  EXPECT_EQ(Json::parse(user.out), Json::parse(R"({"$type": "GameUserData", "userId": null,
      "name": "Маша", "coins": 5, "installTime": 100000000000, "sex": 1, "age": -1})"));

  const ToolRun events = Dump(dir / "events.bin");
  ASSERT_EQ(events.code, 0) << events.err;
  EXPECT_EQ(Json::parse(events.out), Json::parse(R"({"$type": "List<EventData>", "items": [
      {"$type": "EventData", "title": "Колобок", "secondsAfterFirstPlay": 1,
       "secondsAfterFirstPlayShow": 2},
      {"$type": "EventData", "title": null, "secondsAfterFirstPlay": 3,
       "secondsAfterFirstPlayShow": 4}]})"));
}

TEST(SaveDump, ExplainsAFileItCannotShow) {
  TempDir dir;
  // The length is given because the text begins with a zero byte; without it the string would end
  // there and the file would be empty.
  WriteFile(dir / "broken.bin", std::string("\x00\x01", 2));
  const ToolRun missing = Dump(dir / "missing.bin");
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
  const ToolRun broken = Dump(dir / "broken.bin");
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.err.find("ends early"), std::string::npos) << broken.err;
  // A dump that fails part way must print nothing, so that a reader of the output never takes half
  // a record for a whole one.
  EXPECT_EQ(broken.out, "");
}

TEST(SaveWrite, WritesTheRecordTheJsonDescribes) {
  // The first case takes coins and installTime to the limits of 32 and 64 bits. The second shows
  // what omitted fields become: no userId, 0 coins, installTime 100000000000, sex 0 and age -1. In
  // a list, an item may leave out "$type", as the list already names it.
  const struct {
    const char* json;
    SaveRecord record;
  } cases[] = {
      {R"({"$type": "GameUserData", "userId": "u", "name": null, "coins": -2147483648,
           "installTime": 9223372036854775807, "sex": 2, "age": 7})",
       GameUserData{"u", std::nullopt, -2147483648, 9223372036854775807, 2, 7}},
      {R"({"$type": "GameUserData", "name": "Маша"})",
       GameUserData{std::nullopt, "Маша", 0, 100000000000, 0, -1}},
      {R"({"$type": "EventData", "title": "Событие", "secondsAfterFirstPlay": 60})",
       EventData{"Событие", 60, 0}},
      {R"({"$type": "NotificateData", "secondsAfterFirstPlay": 1, "largeIcon": "i",
           "title": "Привет", "message": null})",
       NotificateData{1, "i", "Привет", std::nullopt}},
      {R"({"$type": "List<EventData>", "items": [{"title": "a"},
           {"$type": "EventData", "secondsAfterFirstPlayShow": 4}]})",
       EventDataList{{"a", 0, 0}, {std::nullopt, 0, 4}}},
      {R"({"$type": "List<NotificateData>", "items": []})", NotificateDataList{}},
  };
  TempDir dir;
  for (const auto& test : cases) {
    // The cases share one file, so the first creates it and the later ones replace a save of
    // another content.
    const ToolRun run = Write(dir / "save.bin", test.json);
    ASSERT_EQ(run.code, 0) << test.json << ": " << run.err;
    EXPECT_EQ(StorageHandler(dir.path()).LoadData("save"), test.record) << test.json;
  }
}

TEST(SaveWrite, RefusesBadInputAndLeavesTheFileAsItWas) {
  // `error` is a part of the message, not the whole. The numbers lie just past the limits:
  // 2147483648 is one more than a 32-bit integer holds, 9223372036854775808 one more than a 64-bit
  // one.
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {"", "not JSON"},
      {R"({"$type": "GameUserData",)", "not JSON"},
      {R"({"$type": "GameUserData"} {})", "not JSON"},
      {"[1]", "not a JSON object"},
      {R"({"name": "x"})", "no \"$type\""},
      {R"({"$type": "Process"})", "\"Process\" is not a save record"},
      {R"({"$type": "GameUserData", "nmae": "x"})", "GameUserData has no field \"nmae\""},
      {R"({"$type": "GameUserData", "coins": 1.5})", "GameUserData.coins must be a 32-bit"},
      {R"({"$type": "GameUserData", "coins": 2147483648})", "GameUserData.coins must be a 32-bit"},
      {R"({"$type": "GameUserData", "installTime": 9223372036854775808})",
       "GameUserData.installTime must be a 64-bit"},
      {R"({"$type": "GameUserData", "installTime": "1"})", "installTime must be a 64-bit"},
      {R"({"$type": "EventData", "title": 5})", "EventData.title must be a text or null"},
      {R"({"$type": "List<EventData>"})", "List<EventData>.items must be an array"},
      {R"({"$type": "List<EventData>", "items": [5]})", "items[0] must be an object"},
      {R"({"$type": "List<EventData>", "items": [{"$type": "NotificateData"}]})",
       "items[0] has \"$type\" \"NotificateData\" where EventData belongs"},
      {R"({"$type": "List<EventData>", "items": [{}, {"message": "x"}]})",
       "List<EventData>.items[1] has no field \"message\""},
  };
  TempDir dir;
  const StorageHandler storage(dir.path());
  storage.SaveData(GameUserData{"keep", std::nullopt, 0, 1, 0, -1}, "save");
  // The raw bytes are kept rather than the record, so even a rewrite with equal content in another
  // encoding would show.
  const std::string kept = ReadFile(dir / "save.bin");
  for (const auto& test : cases) {
    const ToolRun run = Write(dir / "save.bin", test.json);
    EXPECT_EQ(run.code, 1) << test.json;
    EXPECT_NE(run.err.find(test.error), std::string::npos) << test.json << ": " << run.err;
    EXPECT_EQ(ReadFile(dir / "save.bin"), kept) << test.json;
  }
}

TEST(SaveWrite, ReplacesOnlyASaveFile) {
  TempDir dir;
  WriteFile(dir / "notes.txt", "hi");
  const ToolRun run = Write(dir / "notes.txt", R"({"$type": "GameUserData"})");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "save-write: " + (dir / "notes.txt").string() + ": not a save file, so it is kept\n");
  EXPECT_EQ(ReadFile(dir / "notes.txt"), "hi");

  // A save whose body is broken is still a save, and may be written anew.
  const StorageHandler storage(dir.path());
  // The save is cut to its first 20 bytes: enough to be recognised as a save, too few to hold the
  // record. This separates the check before replacing a file from a full read of it.
  storage.SaveData(GameUserData{"keep", std::nullopt, 0, 1, 0, -1}, "save");
  WriteFile(dir / "save.bin", ReadFile(dir / "save.bin").substr(0, 20));
  EXPECT_EQ(Write(dir / "save.bin", R"({"$type": "GameUserData", "coins": 7})").code, 0);
  EXPECT_EQ(Json::parse(Dump(dir / "save.bin").out)["coins"], 7);
}

TEST(SaveWrite, RefusesARecordTheReaderWouldRefuse) {
  TempDir dir;
  const StorageHandler storage(dir.path());
  storage.SaveData(GameUserData{"keep", std::nullopt, 0, 1, 0, -1}, "save");
  const std::string kept = ReadFile(dir / "save.bin");
  // The name alone is as long as a whole save file may be, so the record with its other fields is
  // over the limit. The size must be found out before the old file is touched.
  const ToolRun run = Write(dir / "save.bin", R"({"$type": "GameUserData", "name": ")" +
                                                  std::string(kMaxSaveFileBytes, 'a') + "\"}");
  EXPECT_EQ(run.code, 1);
  // Only the start of the message is shown on failure, in case it repeats the huge input.
  EXPECT_NE(run.err.find("a save file may hold"), std::string::npos) << run.err.substr(0, 200);
  EXPECT_EQ(ReadFile(dir / "save.bin"), kept);
}

TEST(SaveWrite, ExplainsAFileItCannotWrite) {
  TempDir dir;
  // The parent folder does not exist, and SaveWrite is expected to report the system's error
  // instead of creating it.
  const ToolRun run = Write(dir / "missing" / "save.bin", R"({"$type": "GameUserData"})");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tales
