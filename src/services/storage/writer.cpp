// Writes one MS-NRBF message the way the .NET formatter lays it out: the root first, every other
// class or array object after it in the order it was first referred to, texts inline where they
// appear, and one full class description per class, later instances pointing back to it.

#include <bit>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "services/storage.h"
#include "services/storage/wire.h"

namespace tales::nrbf {

namespace {

// Turns a value graph into bytes by working through a queue. Write queues the root, PutObject
// writes the object at the front, and each object it refers to gets an id and a place at the back
// through IdOf, so depth costs no recursion. Objects, texts and libraries draw their ids from one
// counter. Library records are written on first use, so they must be out before the record that
// needs them begins. One Writer makes one message, since its tables and output are not reset.
class Writer {
 public:
  std::string Write(const Value& root) {
    // Null and bare primitives are refused because the header names the root by object id, and
    // they have none.
    if (!std::holds_alternative<std::shared_ptr<const ClassObject>>(root) &&
        !std::holds_alternative<std::shared_ptr<const ArrayObject>>(root) &&
        !std::holds_alternative<std::string>(root))
      throw DataError("the root must be an object, an array or a text");
    Put(RecordType::SerializedStreamHeader);
    PutInt32(1);   // the root is the first object written
    PutInt32(-1);  // the header id
    PutInt32(kMajorVersion);
    PutInt32(kMinorVersion);
    if (const auto* text = std::get_if<std::string>(&root)) {
      PutString(NextId(), *text);
    } else {
      // The first id handed out, so the root gets the 1 that the header has already promised. A
      // text root gets it from NextId in the same way.
      IdOf(root);
      while (!pending_.empty()) {
        // Copied out and removed before it is written, because PutObject adds to the same queue.
        const Pending next = pending_.front();
        pending_.pop_front();
        PutObject(next.id, next.value);
      }
    }
    Put(RecordType::MessageEnd);
    // A member is not moved by a plain return. The output is empty or unspecified afterwards, so
    // Write is called once.
    return std::move(out_);
  }

 private:
  struct Pending {
    std::int32_t id;
    Value value;
  };

  void Put(RecordType type) { out_.push_back(static_cast<char>(type)); }
  void PutByte(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }

  // Lowest byte first, the order Reader::Unsigned expects: 300 in four bytes is 2C 01 00 00.
  void PutUnsigned(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
      out_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  void PutInt32(std::int32_t value) { PutUnsigned(static_cast<std::uint32_t>(value), 4); }

  void PutText(std::string_view text) {
    if (!IsUtf8(text)) throw DataError("a text is not valid UTF-8");
    // Keeps the length within 31 bits, the most that the reader's five-byte form accepts.
    if (text.size() > 0x7FFFFFFF) throw DataError("a text is longer than 2 GiB");
    auto length = static_cast<std::uint32_t>(text.size());
    // Seven bits at a time, the lowest first, with the top bit set while more follow: 300 becomes
    // AC 02. The test stands at the end so that an empty text still writes its single 0 byte.
    do {
      const auto part = static_cast<std::uint8_t>(length & 0x7F);
      length >>= 7;
      PutByte(length == 0 ? part : (part | 0x80));
    } while (length != 0);
    out_.append(text);
  }

  std::int32_t NextId() {
    // Stops one short of INT32_MAX, so that the increment below cannot overflow.
    if (nextId_ == INT32_MAX) throw DataError("the graph has too many objects");
    return nextId_++;
  }

  void PutString(std::int32_t id, std::string_view text) {
    Put(RecordType::BinaryObjectString);
    PutInt32(id);
    PutText(text);
  }

  void PutPrimitive(const Primitive& value) {
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) {
            PutByte(v ? 1 : 0);
          } else if constexpr (std::is_same_v<T, Char>) {
            if (!IsScalarValue(v.code)) throw DataError("a Char is not a Unicode scalar value");
            AppendUtf8(out_, v.code);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            if (!IsDecimalText(v.text)) throw DataError("a Decimal is not a decimal number");
            PutText(v.text);
          } else if constexpr (std::is_same_v<T, double>) {
            PutUnsigned(std::bit_cast<std::uint64_t>(v), 8);
          } else if constexpr (std::is_same_v<T, float>) {
            PutUnsigned(std::bit_cast<std::uint32_t>(v), 4);
          } else if constexpr (std::is_same_v<T, TimeSpan>) {
            PutUnsigned(static_cast<std::uint64_t>(v.ticks), 8);
          } else if constexpr (std::is_same_v<T, DateTime>) {
            PutUnsigned(v.raw, 8);
          } else {
            // The integer types, each in its own width. A negative value is widened with its sign
            // and then cut back: a 16-bit -2 goes out as FE FF.
            PutUnsigned(static_cast<std::uint64_t>(v), sizeof(T));
          }
        },
        value);
  }

  // The id of a class or array object, queued for writing when it is met the first time.
  std::int32_t IdOf(const Value& value) {
    // Objects are told apart by address, not by content. Two pointers to one object share an id
    // and a record, while two equal objects get one each.
    const void* address = nullptr;
    if (const auto* object = std::get_if<std::shared_ptr<const ClassObject>>(&value))
      address = object->get();
    else
      address = std::get<std::shared_ptr<const ArrayObject>>(value).get();
    if (address == nullptr) throw DataError("an object pointer is empty");
    // The 0 is a placeholder. The real id is drawn only for a new address, so repeated references
    // use up no ids.
    const auto [found, added] = objectIds_.try_emplace(address, 0);
    if (added) {
      found->second = NextId();
      pending_.push_back({found->second, value});
    }
    return found->second;
  }

  // Writes a record of its own the first time a name is seen. A first call in the middle of
  // another record would put those bytes inside it, so callers settle their libraries beforehand.
  std::int32_t LibraryId(const std::string& library) {
    const auto found = libraryIds_.find(library);
    if (found != libraryIds_.end()) return found->second;
    const std::int32_t id = NextId();
    Put(RecordType::BinaryLibrary);
    PutInt32(id);
    PutText(library);
    libraryIds_.emplace(library, id);
    return id;
  }

  // Libraries must be declared before the record that names them.
  void DeclareLibraries(const MemberType& type) {
    if (type.kind == BinaryType::Class) {
      if (type.library.empty()) throw DataError("class " + type.className + " has no library");
      LibraryId(type.library);
    }
  }

  void PutTypeInfo(const MemberType& type) {
    switch (type.kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        PutByte(static_cast<std::uint8_t>(type.primitive));
        break;
      case BinaryType::SystemClass:
        PutText(type.className);
        break;
      case BinaryType::Class:
        PutText(type.className);
        // Only looks the id up: DeclareLibraries has already run for this type, so no library
        // record lands inside the one being written.
        PutInt32(LibraryId(type.library));
        break;
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
        break;
    }
  }

  // The record for a value that is not written raw: a member not of a primitive type, or an
  // element of an array of objects.
  void PutValueRecord(const Value& value) {
    if (std::holds_alternative<Null>(value)) {
      Put(RecordType::ObjectNull);
    } else if (const auto* primitive = std::get_if<Primitive>(&value)) {
      Put(RecordType::MemberPrimitiveTyped);
      PutByte(static_cast<std::uint8_t>(TypeOf(*primitive)));
      PutPrimitive(*primitive);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      // Each appearance of a text gets a new id and a full copy, even when the same text was
      // written before.
      PutString(NextId(), *text);
    } else {
      // Objects are never written in place. The reference points forward to a record that follows
      // when the queue reaches the object.
      const std::int32_t id = IdOf(value);
      Put(RecordType::MemberReference);
      PutInt32(id);
    }
  }

  void PutObject(std::int32_t id, const Value& value) {
    if (const auto* object = std::get_if<std::shared_ptr<const ClassObject>>(&value))
      PutClass(id, **object);
    else
      PutArray(id, *std::get<std::shared_ptr<const ArrayObject>>(value));
  }

  void PutClass(std::int32_t id, const ClassObject& object) {
    if (object.layout == nullptr) throw DataError("an object has no class");
    const ClassLayout& layout = *object.layout;
    const std::size_t count = layout.memberNames.size();
    if (layout.memberTypes.size() != count || object.values.size() != count)
      throw DataError("an object of " + layout.name + " does not have one value per member");
    // Every member is checked, and its library declared, before the object's own record begins.
    // The loop that writes the values relies on this check when it takes a Primitive out.
    for (std::size_t i = 0; i < count; ++i) {
      if (!Fits(layout.memberTypes[i], object.values[i]))
        throw DataError("member " + layout.memberNames[i] + " of " + layout.name +
                        " is not of its declared type");
      DeclareLibraries(layout.memberTypes[i]);
    }
    const ClassKey key{layout.library, layout.name};
    const auto described = classes_.find(key);
    // Comparing the addresses first spares the full comparison for objects that share a layout. A
    // layout of the same name with other members does not match and is described again.
    if (described != classes_.end() &&
        (described->second.layout == &layout || *described->second.layout == layout)) {
      Put(RecordType::ClassWithId);
      PutInt32(id);
      PutInt32(described->second.id);
    } else {
      const bool system = layout.library.empty();
      // Fetched before the record starts, since it may have to write the library record first. The
      // id itself goes out after the types.
      const std::int32_t library = system ? 0 : LibraryId(layout.library);
      Put(system ? RecordType::SystemClassWithMembersAndTypes
                 : RecordType::ClassWithMembersAndTypes);
      PutInt32(id);
      PutText(layout.name);
      PutInt32(static_cast<std::int32_t>(count));
      for (const std::string& name : layout.memberNames)
        PutText(name);
      // All kinds first, then the extra information of each type: Reader::ReadLayout takes them in
      // these two blocks.
      for (const MemberType& type : layout.memberTypes)
        PutByte(static_cast<std::uint8_t>(type.kind));
      for (const MemberType& type : layout.memberTypes)
        PutTypeInfo(type);
      if (!system) PutInt32(library);
      // Replaces an older description of the same name, so later instances are compared with the
      // latest one and point to its object.
      classes_.insert_or_assign(key, Described{id, &layout});
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (layout.memberTypes[i].kind == BinaryType::Primitive)
        PutPrimitive(std::get<Primitive>(object.values[i]));
      else
        PutValueRecord(object.values[i]);
    }
  }

  void PutArray(std::int32_t id, const ArrayObject& array) {
    const MemberType& element = array.elementType;
    // The whole array is checked before its record begins, as the primitive branch takes each
    // element as a Primitive without a further test.
    for (const Value& value : array.elements)
      if (!Fits(element, value)) throw DataError("an array element is not of the array's type");
    DeclareLibraries(element);
    if (array.elements.size() > INT32_MAX) throw DataError("an array is too long");
    const auto length = static_cast<std::int32_t>(array.elements.size());
    switch (element.kind) {
      case BinaryType::Primitive:
        Put(RecordType::ArraySinglePrimitive);
        PutInt32(id);
        PutInt32(length);
        PutByte(static_cast<std::uint8_t>(element.primitive));
        for (const Value& value : array.elements)
          PutPrimitive(std::get<Primitive>(value));
        return;
      case BinaryType::Object:
      case BinaryType::String:
        Put(element.kind == BinaryType::Object ? RecordType::ArraySingleObject
                                               : RecordType::ArraySingleString);
        PutInt32(id);
        PutInt32(length);
        break;
      // Arrays of classes or of arrays need the general record, which alone carries a kind and its
      // extra information for the elements.
      default:
        Put(RecordType::BinaryArray);
        PutInt32(id);
        PutByte(static_cast<std::uint8_t>(BinaryArrayType::Single));
        PutInt32(1);  // rank
        PutInt32(length);
        PutByte(static_cast<std::uint8_t>(element.kind));
        PutTypeInfo(element);
        break;
    }
    PutElements(array.elements);
  }

  // Runs of nulls take one record.
  void PutElements(const std::vector<Value>& elements) {
    for (std::size_t i = 0; i < elements.size();) {
      // Counts the nulls from i on. A single one takes ObjectNull, 2 to 255 take the form with a
      // one-byte count, and 256 or more take the four-byte count.
      std::size_t nulls = 0;
      while (i + nulls < elements.size() && std::holds_alternative<Null>(elements[i + nulls]))
        ++nulls;
      if (nulls == 0) {
        // Steps on by itself, since nulls is 0 here and the addition at the end of the loop adds
        // nothing.
        PutValueRecord(elements[i++]);
      } else if (nulls == 1) {
        Put(RecordType::ObjectNull);
      } else if (nulls < 256) {
        Put(RecordType::ObjectNullMultiple256);
        PutByte(static_cast<std::uint8_t>(nulls));
      } else {
        Put(RecordType::ObjectNullMultiple);
        PutInt32(static_cast<std::int32_t>(nulls));
      }
      i += nulls;
    }
  }

  // The object whose record holds the description, and the layout that was described there. The
  // pointer is not owned; the graph keeps the layout alive.
  struct Described {
    std::int32_t id;
    const ClassLayout* layout;
  };

  std::string out_;
  std::int32_t nextId_ = 1;
  std::deque<Pending> pending_;
  // Addresses identify objects only as long as none is freed and its place reused, which the graph
  // held by the caller prevents.
  std::unordered_map<const void*, std::int32_t> objectIds_;
  std::unordered_map<std::string, std::int32_t> libraryIds_;
  // Views into the graph, which outlives the writer.
  using ClassKey = std::pair<std::string_view, std::string_view>;
  // Keyed by library and class name together, so classes of the same name from two libraries are
  // kept apart.
  std::map<ClassKey, Described> classes_;
};

}  // namespace

}  // namespace tales::nrbf

namespace tales {

// A fresh Writer for each call, so that ids start from 1 again and no class counts as described
// before its message describes it.
std::string WriteNrbf(const nrbf::Value& root) {
  return nrbf::Writer().Write(root);
}

}  // namespace tales
