// Save files against a real .NET reader and writer: Mono's BinaryFormatter in peer/SavePeer.cs.

#include <gtest/gtest.h>

#include <cstdio>

#include "shell/storage_handler.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using testing::HasSavePeer;
using testing::RunSavePeer;
using testing::TempDir;

// The peer's line format: a text is "~" when absent, else "x" and the hex of its UTF-8 bytes.
std::string Token(const std::optional<std::string>& text) {
  // The leading "x" keeps an empty text apart from an absent one: "" gives "x" and nullopt gives
  // "~". Neither leaves a field blank, so the number of fields on a line stays the same.
  if (!text) return "~";
  std::string token = "x";
  for (const char byte : *text) {
    // Room for two digits and the terminating null. Without the cast, a byte such as 0xD0 in a
    // signed char would widen to ffffffd0 and be cut to "ff". With it, "К" (bytes D0 9A) becomes
    // "xd09a".
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
    token += hex;
  }
  return token;
}

// Fields are parted by single spaces. Hex keeps spaces and line breaks inside a name out of the
// line, so "Маша Иванова" remains one field.
std::string Line(const GameUserData& user) {
  return "GameUserData " + Token(user.userId) + " " + Token(user.name) + " " +
         std::to_string(user.coins) + " " + std::to_string(user.installTime) + " " +
         std::to_string(user.sex) + " " + std::to_string(user.age) + "\n";
}

std::string Line(const EventData& entry) {
  return "EventData " + Token(entry.title) + " " + std::to_string(entry.secondsAfterFirstPlay) +
         " " + std::to_string(entry.secondsAfterFirstPlayShow) + "\n";
}

std::string Line(const NotificateData& entry) {
  return "NotificateData " + std::to_string(entry.secondsAfterFirstPlay) + " " +
         Token(entry.largeIcon) + " " + Token(entry.title) + " " + Token(entry.message) + "\n";
}

// The heading carries the entry count, so an empty list still gives a line, such as
// "List<EventData> 0", and keeps its entry type.
template <typename Entry>
std::string Lines(const std::vector<Entry>& entries, const char* type) {
  std::string lines = std::string(type) + " " + std::to_string(entries.size()) + "\n";
  for (const Entry& entry : entries)
    lines += Line(entry);
  return lines;
}

// std::visit calls the overload for the kind of record held. A new kind in SaveRecord needs an
// overload here, or this stops compiling.
std::string Lines(const SaveRecord& record) {
  struct {
    std::string operator()(const GameUserData& user) const { return Line(user); }
    std::string operator()(const EventData& entry) const { return Line(entry); }
    std::string operator()(const NotificateData& entry) const { return Line(entry); }
    std::string operator()(const EventDataList& list) const {
      return Lines(list, "List<EventData>");
    }
    std::string operator()(const NotificateDataList& list) const {
      return Lines(list, "List<NotificateData>");
    }
  } lines;
  return std::visit(lines, record);
}

// Titles repeat, so the peer writes them once and refers back to them.
EventDataList Events() {
  // Covers an absent title next to an empty one, and both ends of the 32-bit range.
  return {{"Колобок", 0, 30},
          {std::nullopt, 60, -1},
          {"Колобок", 2147483647, -2147483648},
          {"", 5, 6},
          {"Репка", 7, 8}};
}

// The text beside each record only labels failures. The lowest 64-bit number is written as a
// subtraction because 9223372036854775808 does not fit a signed 64-bit literal.
const std::pair<const char*, SaveRecord> kRecords[] = {
    {"a fresh user", GameUserData{}},
    {"a user",
     GameUserData{"9f0c2a-ё", "Маша Иванова", -5, -9223372036854775807 - 1, 2, 2147483647}},
    {"an event", EventData{"Событие", 60, 90}},
    {"a notification", NotificateData{30, std::nullopt, "Привет!", "Пора читать сказку"}},
    {"no events", EventDataList{}},
    {"events", Events()},
    {"notifications",
     NotificateDataList{{1, "icon_1", std::nullopt, std::nullopt}, {2, "", "Сказка", "Текст"}}},
};

class SavePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so a machine without Mono reports
    // skipped tests, not failed ones.
    if (!HasSavePeer()) GTEST_SKIP() << "Mono is not installed";
  }
  TempDir dir_;
};

// Our reader takes no part here, so a mistake shared by our writer and reader cannot cancel itself
// out.
TEST_F(SavePeer, ReadsOurFiles) {
  const StorageHandler storage(dir_.path());
  for (const auto& [name, record] : kRecords) {
    // One name serves the whole loop, so each save also has to replace the record before it.
    storage.SaveData(record, "ours");
    const testing::ProgramResult read = RunSavePeer({"read", (dir_ / "ours.bin").string()});
    ASSERT_EQ(read.exitCode, 0) << name << ": " << read.err;
    EXPECT_EQ(read.out, Lines(record)) << name;
  }
}

TEST_F(SavePeer, WritesFilesWeRead) {
  const StorageHandler storage(dir_.path());
  for (const auto& [name, record] : kRecords) {
    const testing::ProgramResult write =
        RunSavePeer({"write", (dir_ / "theirs.bin").string()}, Lines(record));
    ASSERT_EQ(write.exitCode, 0) << name << ": " << write.err;
    // Variants are equal only when they hold the same alternative, so an empty event list read
    // back as an empty notification list would fail.
    EXPECT_EQ(storage.LoadData("theirs"), record) << name;
  }
}

// The .NET formatter reads one graph from the file and leaves the rest; so do we.
TEST_F(SavePeer, BothReadTheFirstGraphOfAFileAndLeaveWhatFollows) {
  const StorageHandler storage(dir_.path());
  const std::string file = (dir_ / "theirs.bin").string();
  for (const auto& [name, record] : kRecords) {
    ASSERT_EQ(RunSavePeer({"write", file}, Lines(record)).exitCode, 0) << name;
    // Both reads finish before WriteFile runs, as they are its arguments. The closing words are no
    // graph, so a reader that insisted on using up the whole file would fail on them.
    testing::WriteFile(file, testing::ReadFile(file) + testing::ReadFile(file) + "not a graph");
    const testing::ProgramResult read = RunSavePeer({"read", file});
    ASSERT_EQ(read.exitCode, 0) << name << ": " << read.err;
    EXPECT_EQ(read.out, Lines(record)) << name;
    EXPECT_EQ(storage.LoadData("theirs"), record) << name;
  }
}

}  // namespace
}  // namespace tales
