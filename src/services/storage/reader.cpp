// Reads one MS-NRBF message in two passes: the records are parsed into a table by object id,
// then the graph is built from the root. References may point forward (the formatter writes
// referenced objects after their referrer), so only the second pass can tell a dangling
// reference or a cycle.

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "services/storage.h"
#include "services/storage/wire.h"

namespace tales::nrbf {

namespace {

// The id is only a number at this stage: whether an object stands behind it is not known until
// Resolve looks it up, because the record that defines it may come later in the message.
struct Ref {
  std::int32_t id = 0;
};
// A value as the records give it: objects (texts included) stand by id.
using Raw = std::variant<Null, Primitive, Ref>;
// ObjectNullMultiple and ObjectNullMultiple256, which only arrays may hold.
struct NullRun {
  // Above zero for a run that came from ReadValue, which refuses an empty one. ReadObjectArray
  // turns a run of 3 into three Null elements, so no NullRun is ever stored in a Raw.
  std::int32_t count = 0;
};

// One class instance as read. The layout is shared by every instance that points back to the same
// description, and values[i] belongs to layout->memberTypes[i] and memberNames[i].
struct RawClass {
  std::shared_ptr<const ClassLayout> layout;  // Object throughout for records without types
  std::vector<Raw> values;
};

struct RawArray {
  MemberType elementType;
  std::vector<Raw> elements;
};

// What a built value stands for once every reference is followed: shared objects count at every
// place they appear, since whoever walks the graph meets them there.
struct Cost {
  // Build starts an object at 1 for itself and adds the cost of each member. An array of two nulls
  // therefore costs 3, and if two members refer to it, it adds 6 to the total.
  std::size_t values = 0;
  std::size_t textBytes = 0;
};

// Sticks at SIZE_MAX instead of wrapping. With a = SIZE_MAX - 1 and b = 5, a is above SIZE_MAX -
// 5, so the result is SIZE_MAX and still fails a limit check; the wrapped sum would be 3 and pass
// it.
std::size_t AddSaturating(std::size_t a, std::size_t b) {
  return a > SIZE_MAX - b ? SIZE_MAX : a + b;
}

// The cost travels with the value, so a second reference to a shared object can be charged in full
// without walking the object again.
struct Built {
  Value value;
  Cost cost;
};

// One entry of the object table. Define fills content and offset, CountReferences sets the
// reference count, and Resolve and Build use the rest.
struct RawObject {
  std::variant<std::string, RawClass, RawArray> content;
  std::size_t offset = 0;  // where its record starts, for messages
  // The second pass: set while the object's members are being built, then its value.
  bool building = false;
  // Empty until Resolve has built the object. It stays engaged after the last Take has moved its
  // contents out, so a visit beyond the counted references would get a hollow value, not a
  // rebuild.
  std::optional<Built> built;
  // The places that refer to it and have not taken its value yet; the last one takes the value
  // itself rather than a copy.
  std::int32_t references = 0;
};

// Takes the raw byte, not a RecordType, so that error messages can also name a byte that matches
// no record.
std::string_view RecordName(std::uint8_t type) {
  switch (static_cast<RecordType>(type)) {
    case RecordType::SerializedStreamHeader:
      return "SerializedStreamHeader";
    case RecordType::ClassWithId:
      return "ClassWithId";
    case RecordType::SystemClassWithMembers:
      return "SystemClassWithMembers";
    case RecordType::ClassWithMembers:
      return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes:
      return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes:
      return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString:
      return "BinaryObjectString";
    case RecordType::BinaryArray:
      return "BinaryArray";
    case RecordType::MemberPrimitiveTyped:
      return "MemberPrimitiveTyped";
    case RecordType::MemberReference:
      return "MemberReference";
    case RecordType::ObjectNull:
      return "ObjectNull";
    case RecordType::MessageEnd:
      return "MessageEnd";
    case RecordType::BinaryLibrary:
      return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256:
      return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple:
      return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive:
      return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject:
      return "ArraySingleObject";
    case RecordType::ArraySingleString:
      return "ArraySingleString";
  }
  return "unknown";
}

// Walks the bytes with one cursor, at_, which the small readers (Unsigned, Text, Count) check and
// advance. ReadObject stores each object in objects_ through Define and recurses through ReadValue
// for objects written inline. Once MessageEnd is met, Resolve and Build work only on that table
// and no longer touch the bytes. Errors leave as DataError, and the tables are never reset, so a
// Reader serves one message.
class Reader {
 public:
  Reader(std::string_view bytes, const KnownClasses& known, const NrbfLimits& limits)
      : bytes_(bytes), known_(known), limits_(limits) {
    // A record takes a dozen bytes at least: room for the objects a save of that size holds.
    objects_.reserve(std::min<std::size_t>(bytes.size() / 16, std::size_t{1} << 16));
  }

  Value Read() {
    // The root is known only by its id here; its record is one of those read in the loop below.
    const std::int32_t rootId = ReadHeader();
    for (;;) {
      const std::uint8_t type = Byte();
      if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary();
      } else if (IsObjectRecord(type)) {
        // The returned id is not needed at the top level: Define has already entered the object in
        // the table, where references find it.
        ReadObject(type, 0);
      } else {
        Fail("a " + std::string(RecordName(type)) + " record (type " + std::to_string(type) +
             ") cannot stand at the top level");
      }
    }
    // Has to run after the last record and before Resolve. With the counts still at 0, Take would
    // move a shared value out at its first use and leave nothing for the later ones.
    CountReferences(rootId);
    return Resolve(Ref{rootId}, 0).value;
  }

 private:
  // Reports the place the cursor has reached. For a field that has already been taken, that is the
  // byte just after it.
  [[noreturn]] void Fail(const std::string& what) const {
    throw DataError("byte " + std::to_string(at_) + ": " + what);
  }

  // Compares against the bytes left instead of computing at_ + count, which could overflow for a
  // huge count. This relies on at_ never standing past the end.
  void Need(std::size_t count) const {
    if (bytes_.size() - at_ < count) Fail("the data ends early");
  }

  // Reads little-endian by going from the last byte down to the first: the bytes 2C 01 give 0x01,
  // then 0x012C, which is 300. Signed and floating types are made from the result by their
  // callers.
  std::uint64_t Unsigned(int size) {
    Need(static_cast<std::size_t>(size));
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
      value = (value << 8) | static_cast<unsigned char>(bytes_[at_ + static_cast<std::size_t>(i)]);
    at_ += static_cast<std::size_t>(size);
    return value;
  }

  std::uint8_t Byte() { return static_cast<std::uint8_t>(Unsigned(1)); }
  std::int32_t Int32() { return static_cast<std::int32_t>(Unsigned(4)); }

  // A count that must not be negative and cannot ask for more than the bytes left hold.
  std::int32_t Count(std::string_view what, std::size_t bytesEach) {
    const std::int32_t count = Int32();
    if (count < 0) Fail(std::string(what) + " is negative");
    // Divides the bytes left instead of multiplying the count, so nothing can overflow. With 100
    // bytes left and bytesEach 4, up to 25 pass. A bytesEach of 0 skips the test, for arrays whose
    // nulls may be packed into runs.
    if (bytesEach > 0 && static_cast<std::size_t>(count) > (bytes_.size() - at_) / bytesEach)
      Fail(std::string(what) + " " + std::to_string(count) + " exceeds the data left");
    return count;
  }

  // Callers charge a whole class or array before reserving room for it, so a declared length is
  // held to the limit before it costs memory. This counts each stored value once; Cost does the
  // separate count that follows shared references.
  void Spend(std::size_t values) {
    parsedValues_ = AddSaturating(parsedValues_, values);
    if (parsedValues_ > limits_.maxValues)
      Fail("the message holds more than " + std::to_string(limits_.maxValues) + " values");
  }

  // LengthPrefixedString: a 7-bit variable-length size of at most five bytes, then UTF-8.
  std::string Text() {
    // Each byte gives seven bits, the lowest first, and its top bit says that another follows. AC
    // 02 gives 0x2C = 44, then 2 << 7 = 256, together 300.
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t part = Byte();
      // The fifth byte may add only bits 28 to 30. The test also refuses a set top bit, so the
      // loop ends after five bytes at the latest and the shift never goes beyond 28.
      if (shift == 28 && part > 0x07) Fail("a text length does not fit in 31 bits");
      length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
      if ((part & 0x80) == 0) break;
    }
    // Checked before the copy, since substr would silently cut a text that runs past the end.
    Need(length);
    std::string text(bytes_.substr(at_, length));
    if (!IsUtf8(text)) Fail("a text is not valid UTF-8");
    at_ += length;
    return text;
  }

  std::int32_t ReadHeader() {
    // Looks at the first byte directly instead of through Byte, so that empty input gets the same
    // message as data of another kind.
    if (bytes_.empty() || static_cast<std::uint8_t>(bytes_[0]) !=
                              static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
      Fail("not a serialized object graph: the header record is missing");
    ++at_;
    const std::int32_t rootId = Int32();
    Int32();  // the header id, which nothing refers to
    const std::int32_t major = Int32();
    const std::int32_t minor = Int32();
    if (major != kMajorVersion || minor != kMinorVersion)
      Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    return rootId;
  }

  // The records that carry an object id and go to ReadObject. The other types are either handled
  // by the caller or refused there.
  static bool IsObjectRecord(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return true;
      default:
        return false;
    }
  }

  void ReadLibrary() {
    const std::int32_t id = Int32();
    std::string name = Text();
    if (!libraries_.emplace(id, std::move(name)).second)
      Fail("library id " + std::to_string(id) + " is given twice");
  }

  // The returned reference stays valid while more libraries are added, because an unordered_map
  // does not move its elements when it grows.
  const std::string& Library(std::int32_t id) const {
    const auto found = libraries_.find(id);
    if (found == libraries_.end())
      Fail("library id " + std::to_string(id) + " comes before its BinaryLibrary record");
    return found->second;
  }

  // The byte is tested before the cast, so later switches see a type that IsPrimitiveType accepts.
  PrimitiveType PrimitiveTypeCode() {
    const std::uint8_t code = Byte();
    if (!IsPrimitiveType(code)) Fail("primitive type " + std::to_string(code) + " is unknown");
    return static_cast<PrimitiveType>(code);
  }

  Primitive ReadPrimitive(PrimitiveType type) {
    switch (type) {
      case PrimitiveType::Boolean: {
        const std::uint8_t value = Byte();
        if (value > 1) Fail("a Boolean is neither 0 nor 1");
        return value == 1;
      }
      case PrimitiveType::Byte:
        return Byte();
      case PrimitiveType::Char: {
        // Makes sure there is at least one byte to decode. The length of the character is known
        // only after decoding, so the cursor moves by the size DecodeUtf8 hands back.
        Need(1);
        std::size_t size = 0;
        const auto code = DecodeUtf8(bytes_.substr(at_), size);
        if (!code) Fail("a Char is not valid UTF-8");
        at_ += size;
        return Char{*code};
      }
      case PrimitiveType::Decimal: {
        std::string text = Text();
        if (!IsDecimalText(text)) Fail("a Decimal is not a decimal number");
        return Decimal{std::move(text)};
      }
      case PrimitiveType::Double:
        // The eight bytes are taken over bit for bit, so NaN payloads and the sign of zero are not
        // altered by a conversion.
        return std::bit_cast<double>(Unsigned(8));
      case PrimitiveType::Int16:
        return static_cast<std::int16_t>(Unsigned(2));
      case PrimitiveType::Int32:
        return Int32();
      case PrimitiveType::Int64:
        return static_cast<std::int64_t>(Unsigned(8));
      case PrimitiveType::SByte:
        return static_cast<std::int8_t>(Unsigned(1));
      case PrimitiveType::Single:
        return std::bit_cast<float>(static_cast<std::uint32_t>(Unsigned(4)));
      case PrimitiveType::TimeSpan:
        return TimeSpan{static_cast<std::int64_t>(Unsigned(8))};
      case PrimitiveType::DateTime:
        return DateTime{Unsigned(8)};
      case PrimitiveType::UInt16:
        return static_cast<std::uint16_t>(Unsigned(2));
      case PrimitiveType::UInt32:
        return static_cast<std::uint32_t>(Unsigned(4));
      case PrimitiveType::UInt64:
        return Unsigned(8);
    }
    Fail("primitive type is unknown");
  }

  // The extra information a BinaryTypeEnum carries.
  MemberType ReadTypeInfo(std::uint8_t kind) {
    MemberType type;
    // Refused before the cast, so the switch below meets only kinds up to PrimitiveArray.
    if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
      Fail("binary type " + std::to_string(kind) + " is unknown");
    type.kind = static_cast<BinaryType>(kind);
    switch (type.kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        type.primitive = PrimitiveTypeCode();
        break;
      case BinaryType::SystemClass:
        type.className = Text();
        break;
      case BinaryType::Class:
        type.className = Text();
        // The library has to be declared already: the type keeps the library's name, not its id,
        // so it is looked up at once.
        type.library = Library(Int32());
        break;
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
        break;
    }
    return type;
  }

  void Define(std::int32_t id, std::variant<std::string, RawClass, RawArray> content,
              std::size_t offset) {
    // Called once the content has been read, so an object written inline inside another one enters
    // the table before the object that holds it.
    const auto index = static_cast<std::uint32_t>(objects_.size());
    bool fresh = false;
    // Writers number their objects from 1 up: those ids index a table directly; any other id
    // goes through a map. No id can be larger than the bytes that hold its records.
    if (id > 0 && static_cast<std::size_t>(id) <= bytes_.size()) {
      const auto at = static_cast<std::size_t>(id);
      // Grows at least twofold, so that rising ids do not cause a resize each. With 8 slots, id 9
      // needs 10 and gets 16; the new slots are 0, meaning no object.
      if (byId_.size() <= at) byId_.resize(std::max(at + 1, byId_.size() * 2), 0);
      fresh = byId_[at] == 0;
      if (fresh) byId_[at] = index + 1;
    } else {
      fresh = otherIds_.emplace(id, index).second;
    }
    if (!fresh) Fail("object id " + std::to_string(id) + " is given twice");
    RawObject& object = objects_.emplace_back();
    object.content = std::move(content);
    object.offset = offset;
  }

  // Null when no record defines the id.
  RawObject* Find(std::int32_t id) {
    // This test must stay the same as the one in Define, or an id would be stored in one table and
    // looked for in the other. The pointer holds only while objects_ does not grow.
    if (id > 0 && static_cast<std::size_t>(id) <= bytes_.size()) {
      const auto at = static_cast<std::size_t>(id);
      return at < byId_.size() && byId_[at] != 0 ? &objects_[byId_[at] - 1] : nullptr;
    }
    const auto found = otherIds_.find(id);
    return found == otherIds_.end() ? nullptr : &objects_[found->second];
  }

  // Reads an object record whose type byte is already taken; returns its id.
  std::int32_t ReadObject(std::uint8_t type, int depth) {
    // Each object written inline inside another adds one level and one round of recursion, so this
    // bounds the stack the first pass can use. Objects that are reached by MemberReference add
    // none here.
    if (depth > limits_.maxDepth)
      Fail("objects nest deeper than " + std::to_string(limits_.maxDepth) + " records");
    // The type byte is already behind the cursor, so the record starts one byte back.
    const std::size_t offset = at_ - 1;
    const std::int32_t id = Int32();
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithId: {
        const std::int32_t metadataId = Int32();
        const auto found = metadata_.find(metadataId);
        if (found == metadata_.end())
          Fail("ClassWithId refers to class " + std::to_string(metadataId) +
               ", which no earlier record describes");
        // The braces evaluate from left to right: the layout is copied into the object before the
        // members are read. Nested classes may add to metadata_ and make found invalid, while the
        // copy keeps the layout alive for ReadMembers.
        RawClass object{found->second, ReadMembers(*found->second, depth)};
        Define(id, std::move(object), offset);
        break;
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        auto layout = std::make_shared<const ClassLayout>(ReadLayout(type));
        // Entered before the members are read, because an object nested in them may be a
        // ClassWithId that points back to this very description.
        metadata_[id] = layout;
        RawClass object{layout, ReadMembers(*layout, depth)};
        Define(id, std::move(object), offset);
        break;
      }
      case RecordType::BinaryObjectString:
        Define(id, Text(), offset);
        break;
      case RecordType::ArraySinglePrimitive: {
        // Only a first bound of one byte per element, as the element type comes after the length.
        // ReadPrimitiveArray repeats the test with the real size.
        const std::int32_t length = Count("an array length", 1);
        const MemberType element = MemberType::Of(PrimitiveTypeCode());
        Define(id, ReadPrimitiveArray(element, length), offset);
        break;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        // No bound by the bytes left: five bytes of ObjectNullMultiple can stand for a great many
        // elements. Spend holds the length to the value limit instead.
        const std::int32_t length = Count("an array length", 0);
        const MemberType element = type == static_cast<std::uint8_t>(RecordType::ArraySingleObject)
                                       ? MemberType{}
                                       : MemberType::Text();
        Define(id, ReadObjectArray(element, length, depth), offset);
        break;
      }
      case RecordType::BinaryArray:
        Define(id, ReadBinaryArray(depth), offset);
        break;
      default:
        Fail("a " + std::string(RecordName(type)) + " record is not an object");
    }
    return id;
  }

  ClassLayout ReadLayout(std::uint8_t type) {
    const auto record = static_cast<RecordType>(type);
    ClassLayout layout;
    layout.name = Text();
    // Tested as soon as the name is read, so a class outside the list is refused before its
    // members are looked at.
    if (std::find(known_.begin(), known_.end(), BareTypeName(layout.name)) == known_.end())
      Fail("class \"" + layout.name + "\" is not one this file may hold");
    // Each member needs at least the length byte of its name, so the count cannot exceed the bytes
    // left.
    const std::int32_t count = Count("a member count", 1);
    layout.memberNames.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
      layout.memberNames.push_back(Text());
    if (record == RecordType::SystemClassWithMembersAndTypes ||
        record == RecordType::ClassWithMembersAndTypes) {
      Need(static_cast<std::size_t>(count));
      // The kinds of all members stand in one block ahead of any extra information, so they are
      // kept until the second loop can read what each one carries.
      std::vector<std::uint8_t> kinds;
      kinds.reserve(static_cast<std::size_t>(count));
      for (std::int32_t i = 0; i < count; ++i)
        kinds.push_back(Byte());
      for (const std::uint8_t kind : kinds)
        layout.memberTypes.push_back(ReadTypeInfo(kind));
    } else {
      // Without declared types every member counts as Object, so ReadMembers expects a full record
      // for each, primitives included.
      layout.memberTypes.assign(static_cast<std::size_t>(count), MemberType{});
    }
    // The library id closes the description, after the types. System classes carry none and keep
    // an empty library name.
    if (record == RecordType::ClassWithMembersAndTypes || record == RecordType::ClassWithMembers)
      layout.library = Library(Int32());
    return layout;
  }

  std::vector<Raw> ReadMembers(const ClassLayout& layout, int depth) {
    Spend(layout.memberTypes.size());
    std::vector<Raw> values;
    values.reserve(layout.memberTypes.size());
    for (const MemberType& type : layout.memberTypes) {
      // A member declared primitive is written as bare bytes with no record type in front. Going
      // through ReadValue would take its first byte for a record type.
      if (type.kind == BinaryType::Primitive) {
        values.emplace_back(ReadPrimitive(type.primitive));
        continue;
      }
      auto value = ReadValue(depth);
      if (std::holds_alternative<NullRun>(value)) Fail("a null run stands outside an array");
      values.push_back(std::get<Raw>(std::move(value)));
    }
    return values;
  }

  RawArray ReadPrimitiveArray(const MemberType& element, std::int32_t length) {
    // FixedSize is 0 for Char and Decimal, which still take a byte or more each, hence the max
    // with 1. For a type of 4 bytes, 100 bytes left allow 25 elements.
    const int size = FixedSize(static_cast<std::uint8_t>(element.primitive));
    if (static_cast<std::size_t>(length) >
        (bytes_.size() - at_) / static_cast<std::size_t>(std::max(size, 1)))
      Fail("an array length " + std::to_string(length) + " exceeds the data left");
    Spend(static_cast<std::size_t>(length));
    RawArray array{element, {}};
    array.elements.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i)
      array.elements.emplace_back(ReadPrimitive(element.primitive));
    return array;
  }

  RawArray ReadObjectArray(const MemberType& element, std::int32_t length, int depth) {
    Spend(static_cast<std::size_t>(length));
    RawArray array{element, {}};
    // Null runs let a short message declare a long array: reserve only what the bytes can hold.
    array.elements.reserve(std::min(static_cast<std::size_t>(length), bytes_.size() - at_));
    // Counts elements, not records, since one null run fills several places. An array of length 0
    // reads no record.
    while (array.elements.size() < static_cast<std::size_t>(length)) {
      auto value = ReadValue(depth);
      if (const auto* run = std::get_if<NullRun>(&value)) {
        // The loop condition keeps the subtraction from going below zero. With length 5 and 2
        // elements present, a run of 3 fills the array and a run of 4 is refused.
        if (static_cast<std::size_t>(run->count) >
            static_cast<std::size_t>(length) - array.elements.size())
          Fail("a null run goes past the end of its array");
        array.elements.insert(array.elements.end(), static_cast<std::size_t>(run->count), Null{});
      } else {
        array.elements.push_back(std::get<Raw>(std::move(value)));
      }
    }
    return array;
  }

  RawArray ReadBinaryArray(int depth) {
    // The fields come in a fixed order: shape, rank, length, kind of element, then what that kind
    // carries. Shapes other than Single have a different tail, so they are refused before anything
    // more is read.
    const std::uint8_t shape = Byte();
    if (shape != static_cast<std::uint8_t>(BinaryArrayType::Single))
      Fail("array shape " + std::to_string(shape) + " is not a single-dimension array");
    const std::int32_t rank = Int32();
    if (rank != 1) Fail("a single-dimension array has rank " + std::to_string(rank));
    const std::int32_t length = Count("an array length", 0);
    const MemberType element = ReadTypeInfo(Byte());
    // Primitive elements stand as bare bytes, as in ArraySinglePrimitive; elements of other kinds
    // have a record each or share a null run.
    if (element.kind == BinaryType::Primitive) return ReadPrimitiveArray(element, length);
    return ReadObjectArray(element, length, depth);
  }

  // Reads the record that stands where a member or an array element is, after any library
  // records before it.
  std::variant<Raw, NullRun> ReadValue(int depth) {
    for (;;) {
      const std::uint8_t type = Byte();
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          // Goes round the for loop again, as a library record is no value and the one wanted is
          // still to come.
          continue;
        case RecordType::ObjectNull:
          return Raw{Null{}};
        case RecordType::ObjectNullMultiple256: {
          const std::uint8_t count = Byte();
          // A run of 0 would stand in the place of a value and yet supply none.
          if (count == 0) Fail("a null run is empty");
          return NullRun{count};
        }
        case RecordType::ObjectNullMultiple: {
          const std::int32_t count = Int32();
          if (count <= 0) Fail("a null run is empty");
          return NullRun{count};
        }
        case RecordType::MemberReference:
          return Raw{Ref{Int32()}};
        case RecordType::MemberPrimitiveTyped:
          return Raw{ReadPrimitive(PrimitiveTypeCode())};
        default:
          if (!IsObjectRecord(type))
            Fail("a " + std::string(RecordName(type)) + " record (type " + std::to_string(type) +
                 ") cannot stand for a value");
          // An object written inline is stored like any other and leaves only its id here, so the
          // second pass cannot tell it from a MemberReference.
          return Raw{Ref{ReadObject(type, depth + 1)}};
      }
    }
  }

  // For the second pass, where the cursor no longer says anything about the object at fault; the
  // offset kept by Define does.
  [[noreturn]] void FailAt(const RawObject& object, std::int32_t id,
                           const std::string& what) const {
    throw DataError("object " + std::to_string(id) + " at byte " + std::to_string(object.offset) +
                    ": " + what);
  }

  void Check(const RawObject& object, std::int32_t id, const Cost& cost) const {
    if (cost.values > limits_.maxValues)
      FailAt(object, id,
             "the graph holds more than " + std::to_string(limits_.maxValues) + " values");
    if (cost.textBytes > limits_.maxTextBytes)
      FailAt(
          object, id,
          "the graph holds more than " + std::to_string(limits_.maxTextBytes) + " bytes of text");
  }

  void CountReferences(std::int32_t rootId) {
    // An id with no record is passed over here. Resolve reports it if the way from the root leads
    // there.
    auto count = [this](const Raw& raw) {
      if (const auto* ref = std::get_if<Ref>(&raw))
        if (RawObject* object = Find(ref->id)) ++object->references;
    };
    // The caller's use of the root counts as one reference, matching the first Resolve in Read.
    count(Ref{rootId});
    // Goes over the whole table, so references held by objects the root does not reach count as
    // well. Their targets then never fall to 0 and are copied at every use, which gives the same
    // result.
    for (const RawObject& object : objects_) {
      if (const auto* raw = std::get_if<RawClass>(&object.content))
        std::for_each(raw->values.begin(), raw->values.end(), count);
      else if (const auto* array = std::get_if<RawArray>(&object.content))
        std::for_each(array->elements.begin(), array->elements.end(), count);
    }
  }

  // The built value for one more of the places that refer to it.
  static Built Take(RawObject& object) {
    // A text with two references is copied for the first and moved for the second. For classes and
    // arrays the copy is only another shared pointer to the same object.
    if (--object.references <= 0) return std::move(*object.built);
    return *object.built;
  }

  Built Resolve(const Raw& raw, int depth) {
    if (const auto* primitive = std::get_if<Primitive>(&raw)) return {*primitive, {1, 0}};
    if (std::holds_alternative<Null>(raw)) return {Null{}, {1, 0}};
    const std::int32_t id = std::get<Ref>(raw).id;
    RawObject* found = Find(id);
    if (found == nullptr)
      throw DataError("a reference names object " + std::to_string(id) +
                      ", which the message does not hold");
    RawObject& object = *found;
    // Comes before the cycle test: a finished object that is met again is merely shared, while one
    // still being built has been reached from inside itself.
    if (object.built) return Take(object);
    if (object.building) FailAt(object, id, "the object graph has a cycle");
    if (depth > limits_.maxDepth)
      FailAt(object, id, "objects nest deeper than " + std::to_string(limits_.maxDepth));
    // Set before Build recurses into the members, since this is what a reference back to the
    // object runs into. Build runs once per object, so each counted reference is resolved at most
    // once.
    object.building = true;
    // The reference to the object stays good through the recursion because nothing is added to
    // objects_ in the second pass.
    object.built = Build(object, id, depth);
    object.building = false;
    return Take(object);
  }

  Built Build(RawObject& object, std::int32_t id, int depth) {
    Built built{Null{}, {1, 0}};
    if (auto* text = std::get_if<std::string>(&object.content)) {
      // Taken before the move below, which leaves the text's size unspecified.
      built.cost.textBytes = text->size();
      // Built once: the record's text is not needed again.
      built.value = std::move(*text);
    } else if (const auto* raw = std::get_if<RawClass>(&object.content)) {
      const ClassLayout& layout = *raw->layout;
      auto result = std::make_shared<ClassObject>();
      result->layout = raw->layout;
      result->values.reserve(raw->values.size());
      for (std::size_t i = 0; i < raw->values.size(); ++i) {
        Built member = Resolve(raw->values[i], depth + 1);
        // Can only be tested now: a reference shows what it stands for once it has been followed.
        if (!Fits(layout.memberTypes[i], member.value))
          FailAt(object, id,
                 "member " + layout.memberNames[i] + " of " + layout.name +
                     " is not of its declared type");
        Add(built.cost, member.cost);
        // Tested after each member, so the build stops soon after a limit is passed. Thirty arrays
        // that each name the next one twice would stand for over a billion values.
        Check(object, id, built.cost);
        result->values.push_back(std::move(member.value));
      }
      built.value = std::shared_ptr<const ClassObject>(std::move(result));
    } else {
      const auto& array = std::get<RawArray>(object.content);
      auto result = std::make_shared<ArrayObject>();
      result->elementType = array.elementType;
      result->elements.reserve(array.elements.size());
      for (std::size_t i = 0; i < array.elements.size(); ++i) {
        Built element = Resolve(array.elements[i], depth + 1);
        if (!Fits(array.elementType, element.value))
          FailAt(object, id, "element " + std::to_string(i) + " is not of the array's type");
        Add(built.cost, element.cost);
        Check(object, id, built.cost);
        result->elements.push_back(std::move(element.value));
      }
      built.value = std::shared_ptr<const ArrayObject>(std::move(result));
    }
    // Covers what the loops above do not: a text, and a class or array without members.
    Check(object, id, built.cost);
    return built;
  }

  static void Add(Cost& total, const Cost& part) {
    total.values = AddSaturating(total.values, part.values);
    total.textBytes = AddSaturating(total.textBytes, part.textBytes);
  }

  // A view of the caller's bytes, and the two references below are the caller's as well, so a
  // Reader must not outlive the call it was made for.
  std::string_view bytes_;
  // The next byte to read; bytes_.size() when all have been taken.
  std::size_t at_ = 0;
  const KnownClasses& known_;  // a few names: a search costs less than a set
  const NrbfLimits& limits_;
  std::size_t parsedValues_ = 0;
  std::unordered_map<std::int32_t, std::string> libraries_;
  // Keyed by the id of the object whose record held the description, which is what ClassWithId
  // names.
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> metadata_;
  // Added to while the records are read, left as they are while the graph is built.
  std::vector<RawObject> objects_;
  std::vector<std::uint32_t> byId_;  // 1 + the index in objects_, 0 for none
  // Ids that are zero, negative or larger than the message. The index is stored as it is, without
  // the 1 that byId_ adds.
  std::unordered_map<std::int32_t, std::uint32_t> otherIds_;
};

}  // namespace

}  // namespace tales::nrbf

namespace tales {

// The Reader lives only for this expression. The result owns its texts and shares its objects and
// layouts, so it does not depend on the bytes.
nrbf::Value ReadNrbf(std::string_view bytes, const KnownClasses& known, const NrbfLimits& limits) {
  return nrbf::Reader(bytes, known, limits).Read();
}

}  // namespace tales
