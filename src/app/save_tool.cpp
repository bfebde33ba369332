/*
 * Turns save records into JSON and JSON back into save records, for the two command line entry
 * points at the end. A dump decodes the bytes of the file into a SaveRecord and visits it with the
 * ToJson overloads. A write goes the other way: RecordFrom picks a converter by "$type", and
 * Fields checks the names, kinds and ranges of what the JSON holds. The converters carry a path
 * such as "List<EventData>.items[2]" along, so an error can say where in the input it lies. The
 * target file is replaced last, after the whole input has been converted and encoded.
 */
#include "app/save_tool.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "base/errors.h"
#include "base/json_depth.h"
#include "services/storage.h"
#include "services/whole_file.h"
#include "shell/save_records.h"
#include "shell/storage_handler.h"

namespace tales {

namespace {

using DumpJson = nlohmann::ordered_json;

// ---- records to JSON ----

DumpJson Text(const std::optional<std::string>& text) {
  // An absent text becomes null and not "", since the two are different values in a record.
  // Fields::Text keeps them apart on the way back.
  return text ? DumpJson(*text) : DumpJson(nullptr);
}

DumpJson ToJson(const GameUserData& user) {
  // A braced list of pairs that each start with a string becomes a JSON object. DumpJson is the
  // ordered kind, so the fields print in the order written here, with "$type" first.
  return {{"$type", "GameUserData"}, {"userId", Text(user.userId)},     {"name", Text(user.name)},
          {"coins", user.coins},     {"installTime", user.installTime}, {"sex", user.sex},
          {"age", user.age}};
}

DumpJson ToJson(const EventData& entry) {
  return {{"$type", "EventData"},
          {"title", Text(entry.title)},
          {"secondsAfterFirstPlay", entry.secondsAfterFirstPlay},
          {"secondsAfterFirstPlayShow", entry.secondsAfterFirstPlayShow}};
}

DumpJson ToJson(const NotificateData& entry) {
  return {{"$type", "NotificateData"},
          {"secondsAfterFirstPlay", entry.secondsAfterFirstPlay},
          {"largeIcon", Text(entry.largeIcon)},
          {"title", Text(entry.title)},
          {"message", Text(entry.message)}};
}

// A vector does not know the name of its record, so the caller passes it as `type`. Each entry
// also carries its own "$type", which ListFrom accepts but does not ask for.
template <typename Entry>
DumpJson ToJson(const std::vector<Entry>& entries, const char* type) {
  DumpJson items = DumpJson::array();
  for (const Entry& entry : entries)
    items.push_back(ToJson(entry));
  return {{"$type", type}, {"items", std::move(items)}};
}

DumpJson ToJson(const SaveRecord& record) {
  // One overload for each kind of record: std::visit does not compile if an alternative of
  // SaveRecord has no match here. RecordFrom has no such check, so a new kind must be added there
  // by hand.
  struct {
    DumpJson operator()(const GameUserData& user) const { return ToJson(user); }
    DumpJson operator()(const EventData& entry) const { return ToJson(entry); }
    DumpJson operator()(const NotificateData& entry) const { return ToJson(entry); }
    DumpJson operator()(const EventDataList& list) const { return ToJson(list, "List<EventData>"); }
    DumpJson operator()(const NotificateDataList& list) const {
      return ToJson(list, "List<NotificateData>");
    }
  } json;
  return std::visit(json, record);
}

// ---- JSON to records ----

// The fields of one JSON object that stands for a record; names no record has are refused, so a
// misspelt field is not quietly dropped.
class Fields {
 public:
  // Checks the names at once, before a field is read: {"coin": 5} for a user throws `GameUserData
  // has no field "coin"`. "$type" is let through here because RecordFrom and ExpectType deal with
  // it.
  Fields(const DumpJson& object, std::string where, std::initializer_list<std::string_view> names)
      : object_(object), where_(std::move(where)) {
    for (const auto& [key, value] : object.items()) {
      bool known = key == "$type";
      for (const std::string_view name : names)
        known = known || key == name;
      if (!known) throw DataError(where_ + " has no field \"" + key + "\"");
    }
  }

  // A field that is left out keeps the value `text` already has, while an explicit null clears it.
  void Text(const char* name, std::optional<std::string>& text) const {
    const auto found = object_.find(name);
    if (found == object_.end()) return;
    if (found->is_null()) {
      text.reset();
    } else if (found->is_string()) {
      text = found->get<std::string>();
    } else {
      throw DataError(where_ + "." + name + " must be a text or null");
    }
  }

  template <typename Number>
  void Integer(const char* name, Number& number) const {
    const auto found = object_.find(name);
    if (found == object_.end()) return;
    // nlohmann stores a parsed integer as unsigned unless it is negative, so each form is compared
    // in its own 64-bit type and nothing wraps before the test. With a signed 32-bit Number,
    // 2147483648 takes the unsigned branch and is refused, while -2147483648 takes the signed one
    // and fits. 5.0 is a floating-point value to nlohmann and is refused too.
    const bool fits = found->is_number_integer() &&
                      (found->is_number_unsigned()
                           ? found->get<std::uint64_t>() <=
                                 static_cast<std::uint64_t>(std::numeric_limits<Number>::max())
                           : found->get<std::int64_t>() >= std::numeric_limits<Number>::min() &&
                                 found->get<std::int64_t>() <= std::numeric_limits<Number>::max());
    if (!fits)
      throw DataError(where_ + "." + name + " must be a " + std::to_string(8 * sizeof(Number)) +
                      "-bit integer");
    number = found->get<Number>();
  }

 private:
  // Only a reference, so the JSON object must outlive this one. The converters use it just within
  // the call that was given the object.
  const DumpJson& object_;
  std::string where_;
};

// With `required` false, an object without "$type" passes, so list entries can be written without
// repeating it. One that is present must still match.
void ExpectType(const DumpJson& object, const std::string& where, std::string_view type,
                bool required) {
  const auto found = object.find("$type");
  if (found == object.end()) {
    if (required) throw DataError(where + " has no \"$type\"");
    return;
  }
  // The string test comes first because get<std::string>() throws nlohmann's own exception on
  // other kinds. dump() can show a value of any kind in the message.
  if (!found->is_string() || found->get<std::string>() != type)
    throw DataError(where + " has \"$type\" " + found->dump() + " where " + std::string(type) +
                    " belongs");
}

GameUserData UserFrom(const DumpJson& object, const std::string& where) {
  GameUserData user;
  // The names here and the reads below must stay in step: a name only in this list would be
  // accepted and then ignored, and one only read below would be refused as unknown.
  const Fields fields(object, where, {"userId", "name", "coins", "installTime", "sex", "age"});
  fields.Text("userId", user.userId);
  fields.Text("name", user.name);
  fields.Integer("coins", user.coins);
  fields.Integer("installTime", user.installTime);
  fields.Integer("sex", user.sex);
  fields.Integer("age", user.age);
  return user;
}

// Serves both a record on its own and the entries of a list, with `where` telling them apart in
// messages. ListFrom takes it as a function pointer, so its signature must fit `convert`.
EventData EventFrom(const DumpJson& object, const std::string& where) {
  EventData entry;
  const Fields fields(object, where,
                      {"title", "secondsAfterFirstPlay", "secondsAfterFirstPlayShow"});
  fields.Text("title", entry.title);
  fields.Integer("secondsAfterFirstPlay", entry.secondsAfterFirstPlay);
  fields.Integer("secondsAfterFirstPlayShow", entry.secondsAfterFirstPlayShow);
  return entry;
}

NotificateData NotificationFrom(const DumpJson& object, const std::string& where) {
  NotificateData entry;
  const Fields fields(object, where, {"secondsAfterFirstPlay", "largeIcon", "title", "message"});
  fields.Integer("secondsAfterFirstPlay", entry.secondsAfterFirstPlay);
  fields.Text("largeIcon", entry.largeIcon);
  fields.Text("title", entry.title);
  fields.Text("message", entry.message);
  return entry;
}

template <typename Entry>
std::vector<Entry> ListFrom(const DumpJson& object, const std::string& where,
                            std::string_view entryType,
                            Entry (*convert)(const DumpJson&, const std::string&)) {
  const Fields fields(object, where, {"items"});
  const auto items = object.find("items");
  // Unlike the fields of a single record, "items" may not be left out. An empty array is fine and
  // gives an empty list.
  if (items == object.end() || !items->is_array())
    throw DataError(where + ".items must be an array");
  std::vector<Entry> entries;
  entries.reserve(items->size());
  for (std::size_t i = 0; i < items->size(); ++i) {
    const std::string place = where + ".items[" + std::to_string(i) + "]";
    const DumpJson& item = (*items)[i];
    // Without this test a null entry would pass as a record made of defaults, since it has no keys
    // for Fields to refuse.
    if (!item.is_object()) throw DataError(place + " must be an object");
    ExpectType(item, place, entryType, false);
    entries.push_back(convert(item, place));
  }
  return entries;
}

// "$type" is mandatory at the top level because it alone selects the converter. The name then also
// starts the path in error messages.
SaveRecord RecordFrom(const DumpJson& root) {
  if (!root.is_object()) throw DataError("the input is not a JSON object");
  const auto type = root.find("$type");
  if (type == root.end() || !type->is_string()) throw DataError("the input has no \"$type\" text");
  const std::string name = type->get<std::string>();
  if (name == "GameUserData") return UserFrom(root, name);
  if (name == "EventData") return EventFrom(root, name);
  if (name == "NotificateData") return NotificationFrom(root, name);
  if (name == "List<EventData>") return ListFrom<EventData>(root, name, "EventData", EventFrom);
  if (name == "List<NotificateData>")
    return ListFrom<NotificateData>(root, name, "NotificateData", NotificationFrom);
  throw DataError("\"$type\" \"" + name + "\" is not a save record");
}

// A file that opens with the header of a save message (record 0, then the root id, the header id
// and format version 1.0). Anything else at the path is the user's, not a save to replace.
bool IsSaveFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, 17> header{};
  if (!in.read(header.data(), header.size())) return false;
  // The version follows one byte for the record and two ids of four bytes: 1 + 4 + 4 = 9. It is
  // two little-endian 32-bit numbers, 1 and 0, which gives 17 bytes in all.
  const std::string_view version(header.data() + 9, 8);
  // The length 8 is passed because the literal contains zero bytes, at the first of which a plain
  // C string would end.
  return header[0] == 0 && version == std::string_view("\x01\0\0\0\0\0\0\0", 8);
}

// nlohmann's messages start with an id in brackets that tells a user nothing.
std::string Plain(const nlohmann::json::exception& error) {
  // Cuts "[json.exception.parse_error.101] parse error at ..." down to "parse error at ...". A
  // message without "] " is kept whole.
  const std::string_view what = error.what();
  const std::size_t close = what.find("] ");
  return std::string(what.substr(close == std::string_view::npos ? 0 : close + 2));
}

}  // namespace

int SaveDump(const std::string& file, std::ostream& out, std::ostream& err) {
  try {
    // There are three outcomes: an error, an empty optional for a file that does not exist, and
    // the bytes.
    const Result<std::optional<std::string>> bytes = ReadWholeFile(file, kMaxSaveFileBytes);
    if (!bytes) {
      err << "save-dump: " << bytes.error() << '\n';  // names the file itself
      return 1;
    }
    if (!*bytes) {
      err << "save-dump: " << file << ": no such file\n";
      return 1;
    }
    // The text is complete before any of it is written, so a record that cannot be decoded prints
    // nothing on `out`.
    out << ToJson(DecodeSaveRecord(**bytes)).dump(2) << '\n';
    return 0;
  } catch (const std::runtime_error& error) {
    err << "save-dump: " << file << ": " << error.what() << '\n';
  }
  return 1;
}

int SaveWrite(const std::string& file, std::istream& in, std::ostream& err) {
  try {
    // Reads the input to its end, so text after the object is an error as well. This comes before
    // any look at the file.
    const SaveRecord record = RecordFrom(DumpJson::parse(in, JsonDepthLimit("the input")));
    // A path where nothing exists yet is fine. An existing file that is too short for the header,
    // even an empty one, is kept and reported.
    if (std::filesystem::exists(file) && !IsSaveFile(file))
      throw DataError("not a save file, so it is kept");
    const Result<void> written = ReplaceFile(file, EncodeSaveFile(record));
    if (written) return 0;
    err << "save-write: " << written.error() << '\n';
  } catch (const nlohmann::json::exception& error) {
    // nlohmann's exceptions do not derive from std::runtime_error, so they need a handler of their
    // own.
    err << "save-write: " << file << ": the input is not JSON: " << Plain(error) << '\n';
  } catch (const std::runtime_error& error) {
    err << "save-write: " << file << ": " << error.what() << '\n';
  }
  return 1;
}

}  // namespace tales
