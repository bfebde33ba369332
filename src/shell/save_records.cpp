/*
 * Converts save records to an NRBF object graph and back, and from there to bytes. Writing goes
 * from ToNrbf through a Graph overload or ListGraph to WriteNrbf; reading goes from ReadNrbf to
 * FromNrbf, which picks a converter by the root's class name. Writers place values by position in
 * a layout, while readers look them up by name, so a member name must be the same in the layout
 * and in its reader. Input that does not fit ends in a DataError instead of a partly filled
 * record.
 */
#include "shell/save_records.h"

#include <memory>
#include <utility>

namespace tales {

using nrbf::ArrayObject;
using nrbf::ClassLayout;
using nrbf::ClassObject;
using nrbf::MemberType;
using nrbf::Primitive;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

// The .NET name of a one-argument generic list up to its argument. The writer appends the entry
// class with its library, the reader compares against the form without the library.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

std::string Library() {
  return std::string(kSaveRecordLibrary);
}

// ---- records to the graph ----

using Layout = std::shared_ptr<const ClassLayout>;

// Names and types go into two parallel lists, and their order is the order in which the values of
// an object must be given.
Layout MakeLayout(std::string name, std::string library,
                  std::vector<std::pair<std::string, MemberType>> members) {
  auto layout = std::make_shared<ClassLayout>();
  layout->name = std::move(name);
  layout->library = std::move(library);
  for (auto& [member, type] : members) {
    layout->memberNames.push_back(std::move(member));
    layout->memberTypes.push_back(std::move(type));
  }
  return layout;
}

MemberType TextType() {
  return MemberType::Text();
}
MemberType Int32Type() {
  return MemberType::Of(PrimitiveType::Int32);
}

// One layout per class for the whole process, as the format shares one per message.
const Layout& UserLayout() {
  static const Layout layout = MakeLayout("GameUserData", Library(),
                                          {{"userId", TextType()},
                                           {"name", TextType()},
                                           {"coins", Int32Type()},
                                           {"installTime", MemberType::Of(PrimitiveType::Int64)},
                                           {"sex", Int32Type()},
                                           {"age", Int32Type()}});
  return layout;
}

const Layout& EventLayout() {
  static const Layout layout = MakeLayout("EventData", Library(),
                                          {{"title", TextType()},
                                           {"secondsAfterFirstPlay", Int32Type()},
                                           {"secondsAfterFirstPlayShow", Int32Type()}});
  return layout;
}

const Layout& NotificationLayout() {
  static const Layout layout = MakeLayout("NotificateData", Library(),
                                          {{"secondsAfterFirstPlay", Int32Type()},
                                           {"largeIcon", TextType()},
                                           {"title", TextType()},
                                           {"message", TextType()}});
  return layout;
}

// As List<T> serializes itself: the backing array, the count in use and a change counter.
Layout ListLayout(const std::string& entryClass) {
  // For "EventData" the name ends in "[[EventData, " plus the library and "]]", and _items is
  // typed "EventData[]". The list itself gets an empty library; only the entry class and its array
  // name the records' one.
  return MakeLayout(std::string(kListPrefix) + entryClass + ", " + Library() + "]]", "",
                    {{"_items", MemberType::ClassIn(entryClass + "[]", Library())},
                     {"_size", Int32Type()},
                     {"_version", Int32Type()}});
}

// Keeps a missing text apart from an empty one: nullopt becomes Null, while "" stays a text.
Value TextValue(const std::optional<std::string>& text) {
  if (text) return *text;
  return nrbf::Null{};
}

// The values must match the layout's members in number, order and type; nothing here checks it.
Value Object(const Layout& layout, std::vector<Value> values) {
  return std::make_shared<const ClassObject>(ClassObject{layout, std::move(values)});
}

// Follows the member order of UserLayout. Exchanging two integers here would still compile and
// would save each under the other's name.
Value Graph(const GameUserData& user) {
  return Object(UserLayout(),
                {TextValue(user.userId), TextValue(user.name), Primitive{user.coins},
                 Primitive{user.installTime}, Primitive{user.sex}, Primitive{user.age}});
}

Value Graph(const EventData& entry) {
  return Object(EventLayout(), {TextValue(entry.title), Primitive{entry.secondsAfterFirstPlay},
                                Primitive{entry.secondsAfterFirstPlayShow}});
}

Value Graph(const NotificateData& entry) {
  return Object(NotificationLayout(),
                {Primitive{entry.secondsAfterFirstPlay}, TextValue(entry.largeIcon),
                 TextValue(entry.title), TextValue(entry.message)});
}

// The array is written without spare slots, so three entries give three items, a _size of 3 and a
// _version of 0. Graph is chosen by the entry type.
template <typename Entry>
Value ListGraph(const std::vector<Entry>& entries, const Layout& list, const Layout& entry) {
  // _size is a 32-bit signed integer, so a larger count would not survive the cast below.
  if (entries.size() > INT32_MAX) throw DataError("a list is too long");
  auto items = std::make_shared<ArrayObject>();
  // Taken from the entries' own layout, so the array's element class cannot differ from the class
  // of its items.
  items->elementType = MemberType::ClassIn(entry->name, entry->library);
  items->elements.reserve(entries.size());
  for (const Entry& each : entries)
    items->elements.push_back(Graph(each));
  return Object(list,
                {std::shared_ptr<const ArrayObject>(std::move(items)),
                 Primitive{static_cast<std::int32_t>(entries.size())}, Primitive{std::int32_t{0}}});
}

// ---- the graph to records ----

const Value& MemberValue(const ClassObject& object, std::string_view record,
                         std::string_view name) {
  // Looked up by name, so a file may order its members differently or carry extra ones; a missing
  // one is an error, not a default.
  const Value* value = object.Find(name);
  if (value == nullptr)
    throw DataError(std::string(record) + " has no member " + std::string(name));
  return *value;
}

// A member that is present but null gives nullopt; a missing member or a value of another kind
// throws.
std::optional<std::string> TextOf(const ClassObject& object, std::string_view record,
                                  std::string_view name) {
  const Value& value = MemberValue(object, record, name);
  if (std::holds_alternative<nrbf::Null>(value)) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  throw DataError(std::string(record) + "." + std::string(name) + " is not a text");
}

// The stored type must match exactly, with no widening: an installTime saved as a 32-bit integer
// is refused, though its value would fit.
template <typename Number>
Number NumberOf(const ClassObject& object, std::string_view record, std::string_view name) {
  const Value& value = MemberValue(object, record, name);
  if (const auto* primitive = std::get_if<Primitive>(&value))
    if (const auto* number = std::get_if<Number>(primitive)) return *number;
  throw DataError(std::string(record) + "." + std::string(name) + " is not a " +
                  (sizeof(Number) == 8 ? "64" : "32") + "-bit integer");
}

// Gives nullptr for anything but a class object, such as a null, a text or an array, and leaves
// the error message to the caller. The pointer is borrowed from the value and lives no longer than
// the graph.
const ClassObject* ClassOf(const Value& value) {
  const auto* object = std::get_if<std::shared_ptr<const ClassObject>>(&value);
  return object == nullptr ? nullptr : object->get();
}

// Each member has to be in the file, so the defaults in the struct, such as an age of -1, never
// fill a gap.
GameUserData UserFrom(const ClassObject& object) {
  constexpr std::string_view kName = "GameUserData";
  GameUserData user;
  user.userId = TextOf(object, kName, "userId");
  user.name = TextOf(object, kName, "name");
  user.coins = NumberOf<std::int32_t>(object, kName, "coins");
  user.installTime = NumberOf<std::int64_t>(object, kName, "installTime");
  user.sex = NumberOf<std::int32_t>(object, kName, "sex");
  user.age = NumberOf<std::int32_t>(object, kName, "age");
  return user;
}

EventData EventFrom(const ClassObject& object) {
  constexpr std::string_view kName = "EventData";
  EventData entry;
  entry.title = TextOf(object, kName, "title");
  entry.secondsAfterFirstPlay = NumberOf<std::int32_t>(object, kName, "secondsAfterFirstPlay");
  entry.secondsAfterFirstPlayShow =
      NumberOf<std::int32_t>(object, kName, "secondsAfterFirstPlayShow");
  return entry;
}

NotificateData NotificationFrom(const ClassObject& object) {
  constexpr std::string_view kName = "NotificateData";
  NotificateData entry;
  entry.secondsAfterFirstPlay = NumberOf<std::int32_t>(object, kName, "secondsAfterFirstPlay");
  entry.largeIcon = TextOf(object, kName, "largeIcon");
  entry.title = TextOf(object, kName, "title");
  entry.message = TextOf(object, kName, "message");
  return entry;
}

// Unpacks the fields of a .NET list and turns each used item into a record through the given
// converter. The entry class name serves both the type check and the error messages.
template <typename Entry>
std::vector<Entry> ListFrom(const ClassObject& list, const std::string& entryClass,
                            Entry (*convert)(const ClassObject&)) {
  const std::string record = "List<" + entryClass + ">";
  const auto* items =
      std::get_if<std::shared_ptr<const ArrayObject>>(&MemberValue(list, record, "_items"));
  if (items == nullptr) throw DataError(record + "._items is not an array");
  const auto size = NumberOf<std::int32_t>(list, record, "_size");
  // The array may be longer than the list, since a .NET list keeps spare slots: four slots with a
  // _size of 3 yield three entries and the fourth is not looked at. A negative size, or one beyond
  // the array, throws.
  if (size < 0 || static_cast<std::size_t>(size) > (*items)->elements.size())
    throw DataError(record + "._size " + std::to_string(size) + " does not fit its " +
                    std::to_string((*items)->elements.size()) + " items");
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(size));
  const nrbf::ClassLayout* checked = nullptr;  // the entries share one, as a rule
  for (std::int32_t i = 0; i < size; ++i) {
    const Value& item = (*items)->elements[static_cast<std::size_t>(i)];
    if (std::holds_alternative<nrbf::Null>(item))
      throw DataError(record + " item " + std::to_string(i) + " is null; list entries may not be");
    const ClassObject* entry = ClassOf(item);
    if (entry == nullptr)
      throw DataError(record + " item " + std::to_string(i) + " is not an object");
    // Compares layout pointers, so the name check runs once for a run of entries sharing a layout
    // and again whenever the layout changes.
    if (entry->layout.get() != checked) {
      if (nrbf::BareTypeName(entry->layout->name) != entryClass)
        throw DataError(record + " item " + std::to_string(i) + " is a " + entry->layout->name);
      checked = entry->layout.get();
    }
    entries.push_back(convert(*entry));
  }
  return entries;
}

}  // namespace

std::string SaveRecordTypeName(const SaveRecord& record) {
  // Indexed by the variant's alternative, so the order must follow SaveRecord. The assertion below
  // catches a differing count but not a swapped order.
  static constexpr std::string_view kNames[] = {"GameUserData", "EventData", "NotificateData",
                                                "List<EventData>", "List<NotificateData>"};
  static_assert(std::size(kNames) == std::variant_size_v<SaveRecord>);
  return std::string(kNames[record.index()]);
}

const KnownClasses& SaveRecordClasses() {
  // The lists are named without a library, in the same form FromNrbf compares with. A new record
  // class has to be added both here and there to be readable.
  static const KnownClasses classes{
      "GameUserData",
      "EventData",
      "NotificateData",
      std::string(kListPrefix) + "EventData]]",
      std::string(kListPrefix) + "NotificateData]]",
  };
  return classes;
}

Value ToNrbf(const SaveRecord& record) {
  // Built on the first call and shared by later ones; being static, they can be used in the lambda
  // without a capture.
  static const Layout events = ListLayout("EventData");
  static const Layout notifications = ListLayout("NotificateData");
  return std::visit(
      [](const auto& value) -> Value {
        using T = std::decay_t<decltype(value)>;
        // The two list types need their layouts passed along; the single records find their Graph
        // overload by type.
        if constexpr (std::is_same_v<T, EventDataList>)
          return ListGraph(value, events, EventLayout());
        else if constexpr (std::is_same_v<T, NotificateDataList>)
          return ListGraph(value, notifications, NotificationLayout());
        else
          return Graph(value);
      },
      record);
}

// Compares the bare class name, so the library a file names does not decide whether it is
// accepted. A root that is not a class object throws before any name is read.
SaveRecord FromNrbf(const Value& root) {
  const ClassObject* object = ClassOf(root);
  if (object == nullptr) throw DataError("the file's root is not a record");
  const std::string name = nrbf::BareTypeName(object->layout->name);
  if (name == "GameUserData") return UserFrom(*object);
  if (name == "EventData") return EventFrom(*object);
  if (name == "NotificateData") return NotificationFrom(*object);
  if (name == std::string(kListPrefix) + "EventData]]")
    return ListFrom<EventData>(*object, "EventData", EventFrom);
  if (name == std::string(kListPrefix) + "NotificateData]]")
    return ListFrom<NotificateData>(*object, "NotificateData", NotificationFrom);
  // Reports the full name from the file, not the bare one used for the comparison.
  throw DataError("the file holds a " + object->layout->name + ", which is not a save record");
}

std::string EncodeSaveRecord(const SaveRecord& record) {
  return WriteNrbf(ToNrbf(record));
}

// The class list goes to the byte reader first; FromNrbf then checks the members and their types
// on the finished graph.
SaveRecord DecodeSaveRecord(std::string_view bytes) {
  return FromNrbf(ReadNrbf(bytes, SaveRecordClasses()));
}

}  // namespace tales
