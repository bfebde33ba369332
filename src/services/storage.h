#pragma once
// The object-graph serializer of save files.
//
// Save files hold one object graph in MS-NRBF, the binary format of the .NET remoting formatter.
// The codec describes what a file holds (classes with named, typed members, strings, arrays and
// primitive values); it never builds application types and never runs anything a file names.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/errors.h"

namespace tales {

namespace nrbf {

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

// How a member or the elements of an array are declared.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,  // a class of the runtime's own library, by name
  Class = 4,        // a class of a named library
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

struct Char {
  char32_t code = 0;
  bool operator==(const Char&) const = default;
};
struct Decimal {
  std::string text;  // as the formatter writes it: "-123.45"
  bool operator==(const Decimal&) const = default;
};
struct TimeSpan {
  std::int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;
};
struct DateTime {
  std::uint64_t raw = 0;  // ticks in the low 62 bits, the kind in the top two
  bool operator==(const DateTime&) const = default;
};

using Primitive = std::variant<bool, std::uint8_t, Char, Decimal, double, std::int16_t,
                               std::int32_t, std::int64_t, std::int8_t, float, TimeSpan, DateTime,
                               std::uint16_t, std::uint32_t, std::uint64_t>;

PrimitiveType TypeOf(const Primitive& value);

struct MemberType {
  BinaryType kind = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
  std::string className;                           // SystemClass and Class
  std::string library;                             // Class

  static MemberType Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
  static MemberType Text() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
  static MemberType ClassIn(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
  }
  bool operator==(const MemberType&) const = default;
};

struct Null {
  bool operator==(const Null&) const = default;
};
struct ClassObject;
struct ArrayObject;

// A value: objects are shared, so a graph keeps the shape the file gave it (cycles are refused).
using Value = std::variant<Null, Primitive, std::string, std::shared_ptr<const ClassObject>,
                           std::shared_ptr<const ArrayObject>>;

// A class as a message describes it once; every object of the class shares it.
struct ClassLayout {
  std::string name;     // the full type name, generic arguments included
  std::string library;  // the library's display name; empty for the runtime's own classes
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // one per name

  // The position of a member, or none.
  std::optional<std::size_t> Find(std::string_view memberName) const;
  bool operator==(const ClassLayout&) const = default;
};

struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  std::vector<Value> values;  // one per member, in the layout's order

  // The value of a member, or null when the class has no such member.
  const Value* Find(std::string_view memberName) const;
};

// A one-dimensional array indexed from zero, the only kind the formatter writes for T[].
struct ArrayObject {
  MemberType elementType;
  std::vector<Value> elements;
};

// Whether VALUE may stand where TYPE is declared.
bool Fits(const MemberType& type, const Value& value);

// A type name without the libraries of its generic arguments:
// "System.Collections.Generic.List`1[[EventData, lib, Version=1.0.0.0]]" becomes
// "System.Collections.Generic.List`1[[EventData]]". Names that do not parse come back unchanged.
std::string BareTypeName(std::string_view name);

}  // namespace nrbf

// Caps on what one document may make the reader build; null runs and shared strings let a few
// bytes stand for much more.
struct NrbfLimits {
  std::size_t maxValues = std::size_t{1} << 20;      // member values and array elements in all
  std::size_t maxTextBytes = std::size_t{64} << 20;  // texts, counted at every place they appear
  int maxDepth = 256;                                // nesting of objects below the root
};

// The classes a document may hold, by bare type name. A class record of any other name is refused
// before its members are read, whatever library the file gives it.
using KnownClasses = std::vector<std::string>;

// The root object of the message at the start of BYTES (header to end); whatever follows its end
// is left unread, as the .NET formatter leaves the rest of a stream. Throws DataError on anything
// malformed, on unknown classes, on references to objects the message does not hold, and on
// cycles.
nrbf::Value ReadNrbf(std::string_view bytes, const KnownClasses& known,
                     const NrbfLimits& limits = {});

// One message whose root is an object, an array or a text. Values that do not fit their
// declared types, and texts that are not UTF-8, throw DataError.
std::string WriteNrbf(const nrbf::Value& root);

}  // namespace tales
