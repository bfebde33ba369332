/*
 * Checks how a parsed .NET object graph turns into a save record, and how the decoder behaves on
 * damaged bytes. Small builders put graphs together by hand, from a single member up to a list
 * with its backing array, and the conversion tests pass these to FromNrbf. Good graphs are
 * compared with the expected record, bad ones with a part of the DataError's message. The last
 * test works on whole files instead, through EncodeSaveRecord and DecodeSaveRecord.
 */
#include "shell/save_records.h"

#include <gtest/gtest.h>

#include "support/nrbf_bytes.h"

namespace tales {
namespace {

using nrbf::ArrayObject;
using nrbf::ClassObject;
using nrbf::MemberType;
using nrbf::Primitive;
using nrbf::PrimitiveType;
using nrbf::Value;
using testing::Field;

const std::string kLibrary = "elsewhere, Version=2.0.0.0";
// Built from kLibrary, so it has to stay below it: globals in one source file are initialized in
// the order they are written.
const std::string kEventList = "System.Collections.Generic.List`1[[EventData, " + kLibrary + "]]";

Value Class(std::string name, std::string library, std::vector<Field> fields) {
  return testing::MakeObject(std::move(name), std::move(library), std::move(fields));
}

Field Int(std::string name, std::int32_t value) {
  return {std::move(name), MemberType::Of(PrimitiveType::Int32), Primitive{value}};
}

// Takes a Value, not a string, so that a member declared as text can also hold nrbf::Null.
Field Text(std::string name, Value value) {
  return {std::move(name), MemberType::Text(), std::move(value)};
}

// The two numbers are fixed, so Event("a") is expected to read back as {"a", 1, 2}.
Value Event(std::string title) {
  return Class("EventData", kLibrary,
               {Text("title", std::move(title)), Int("secondsAfterFirstPlay", 1),
                Int("secondsAfterFirstPlayShow", 2)});
}

// The count is passed apart from the items so that a test can make the two disagree. _version has
// no counterpart in EventDataList, and the conversion has to pass over it.
Value List(std::vector<Value> items, std::int32_t size) {
  auto array = std::make_shared<ArrayObject>();
  array->elementType = MemberType::ClassIn("EventData", kLibrary);
  array->elements = std::move(items);
  return Class(kEventList, "",
               {{"_items", MemberType::ClassIn("EventData[]", kLibrary),
                 std::shared_ptr<const ArrayObject>(std::move(array))},
                Int("_size", size),
                Int("_version", 7)});
}

// Records from another writer: another library, members in another order, extra members, spare
// room in the list's array.
TEST(SaveRecords, ReadsRecordsAsAnotherWriterLaysThemOut) {
  const Value user =
      Class("GameUserData", kLibrary,
            {Int("age", 7),
             Int("sex", 1),
             Int("coins", 3),
             {"installTime", MemberType::Of(PrimitiveType::Int64), Primitive{std::int64_t{42}}},
             Text("name", std::string("Маша")),
             Text("userId", nrbf::Null{}),
             Int("addedLater", 1)});
  // The null userId comes back as an absent text, not an empty one. Members are matched by name:
  // age is laid out first in the graph but is the last field here.
  EXPECT_EQ(std::get<GameUserData>(FromNrbf(user)),
            (GameUserData{std::nullopt, "Маша", 3, 42, 1, 7}));
  // Four slots with a count of 2: only the first two may be read. The nulls after them are spare
  // room, though a null within the count is refused, as the next test shows.
  const Value list = List({Event("a"), Event("б"), nrbf::Null{}, nrbf::Null{}}, 2);
  EXPECT_EQ(std::get<EventDataList>(FromNrbf(list)), (EventDataList{{"a", 1, 2}, {"б", 1, 2}}));
}

TEST(SaveRecords, RefusesGraphsThatAreNoRecord) {
  // The error is only a fragment to look for in the message, long enough to tell one reason for
  // refusal from another.
  const struct {
    const char* name;
    Value root;
    const char* error;
  } cases[] = {
      {"a text", std::string("GameUserData"), "root is not a record"},
      {"a missing member",
       Class("EventData", kLibrary, {Text("title", nrbf::Null{}), Int("secondsAfterFirstPlay", 1)}),
       "EventData has no member secondsAfterFirstPlayShow"},
      {"a 64-bit number for a 32-bit one",
       Class("EventData", kLibrary,
             {Text("title", nrbf::Null{}),
              {"secondsAfterFirstPlay", MemberType::Of(PrimitiveType::Int64),
               Primitive{std::int64_t{1}}},
              Int("secondsAfterFirstPlayShow", 1)}),
       "EventData.secondsAfterFirstPlay is not a 32-bit integer"},
      {"a number for a text",
       Class("EventData", kLibrary,
             {{"title", MemberType{}, Primitive{1}},
              Int("secondsAfterFirstPlay", 1),
              Int("secondsAfterFirstPlayShow", 1)}),
       "EventData.title is not a text"},
      {"a list counting more than its array", List({Event("a")}, 2), "_size 2 does not fit"},
      {"a list with a negative count", List({Event("a")}, -1), "_size -1"},
      {"a null entry", List({nrbf::Null{}}, 1), "item 0 is null"},
      {"an entry of another class", List({Class("NotificateData", kLibrary, {})}, 1),
       "item 0 is a NotificateData"},
      {"a class of another name", Class("GameUserData2", kLibrary, {}), "not a save record"},
  };
  for (const auto& test : cases) {
    try {
      // If this returns, the failure is recorded and the loop moves on to the next case. An
      // exception other than DataError is not caught below and fails the test.
      FromNrbf(test.root);
      ADD_FAILURE() << test.name << ": converted without an error";
    } catch (const DataError& error) {
      EXPECT_NE(std::string(error.what()).find(test.error), std::string::npos)
          << test.name << ": " << error.what();
    }
  }
}

// A save file changed in any one byte is refused with DataError or read as some record.
TEST(SaveRecords, SurvivesChangedFiles) {
  const SaveRecord records[] = {
      GameUserData{"id", "Маша", 1, 2, 3, 4},
      NotificateDataList{{1, "icon", std::nullopt, "текст"}, {2, std::nullopt, "t", "m"}},
  };
  for (const SaveRecord& record : records) {
    const std::string bytes = EncodeSaveRecord(record);
    // The untouched bytes must decode to the same record first, or the changes below would prove
    // little.
    EXPECT_EQ(DecodeSaveRecord(bytes), record);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      // A byte of 0x01 is tried as 0x00, 0x01, 0xFF, 0x7F and 0x02. A value equal to the old byte
      // just decodes the file unchanged. The sum is an int, and the cast below brings it back to
      // one byte, so 0xFF + 1 ends as 0x00.
      for (const int change : {0x00, 0x01, 0xFF, 0x7F, bytes[at] + 1}) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(change);
        try {
          // The result is dropped because a changed letter or number can still make a valid
          // record. Only a crash or another kind of exception counts as failure.
          DecodeSaveRecord(changed);
        } catch (const DataError&) {
        }
      }
    }
  }
}

}  // namespace
}  // namespace tales
