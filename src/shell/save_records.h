#pragma once
// The records that save files hold, and their form as an MS-NRBF object graph. Field names are
// the serialized member names, so files stay readable by a .NET reader of the same classes.
// Scene data sets them by the same names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/type_registry.h"
#include "services/storage.h"

namespace tales {

// The user's record.
struct GameUserData {
  static constexpr const char* kTypeName = "GameUserData";
  std::optional<std::string> userId;
  std::optional<std::string> name;
  std::int32_t coins = 0;
  std::int64_t installTime = 100000000000;
  std::int32_t sex = 0;
  std::int32_t age = -1;
  bool operator==(const GameUserData&) const = default;
  static void Describe(TypeBuilder<GameUserData>& type) {
    type.Help("The player's record in a save file.")
        .Field("userId", &GameUserData::userId)
        .Field("name", &GameUserData::name)
        .Field("coins", &GameUserData::coins)
        .Field("installTime", &GameUserData::installTime)
        .Field("sex", &GameUserData::sex)
        .Field("age", &GameUserData::age);
  }
};

// An event entry.
struct EventData {
  static constexpr const char* kTypeName = "EventData";
  std::optional<std::string> title;
  std::int32_t secondsAfterFirstPlay = 0;
  std::int32_t secondsAfterFirstPlayShow = 0;
  bool operator==(const EventData&) const = default;
  static void Describe(TypeBuilder<EventData>& type) {
    type.Help("One notification event in a save file.")
        .Field("title", &EventData::title)
        .Field("secondsAfterFirstPlay", &EventData::secondsAfterFirstPlay)
        .Field("secondsAfterFirstPlayShow", &EventData::secondsAfterFirstPlayShow);
  }
};

// A notification entry.
struct NotificateData {
  std::int32_t secondsAfterFirstPlay = 0;
  std::optional<std::string> largeIcon;
  std::optional<std::string> title;
  std::optional<std::string> message;
  bool operator==(const NotificateData&) const = default;
};

// The generic lists List<EventData> and List<NotificateData>. Their entries are never null.
using EventDataList = std::vector<EventData>;
using NotificateDataList = std::vector<NotificateData>;

// Whatever one save file holds.
using SaveRecord =
    std::variant<GameUserData, EventData, NotificateData, EventDataList, NotificateDataList>;

// The library our files name for the records; files from elsewhere may name any other.
inline constexpr std::string_view kSaveRecordLibrary =
    "tales, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// "GameUserData", "EventData", "NotificateData", "List<EventData>" or "List<NotificateData>".
std::string SaveRecordTypeName(const SaveRecord& record);

// The classes a save file may hold, for the reader.
const KnownClasses& SaveRecordClasses();

nrbf::Value ToNrbf(const SaveRecord& record);
// Throws DataError when the graph is not one of the records, naming the member at fault.
SaveRecord FromNrbf(const nrbf::Value& root);

std::string EncodeSaveRecord(const SaveRecord& record);
// The record the bytes begin with; what follows it is left unread. Throws DataError on anything
// but a whole, well-formed record.
SaveRecord DecodeSaveRecord(std::string_view bytes);

}  // namespace tales
