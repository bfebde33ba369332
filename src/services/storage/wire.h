#pragma once
// What the reader and the writer share: record tags and the encodings of texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tales::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// The formatter's header: root 1, header id -1, version 1.0.
inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;

// Bytes a primitive takes on the wire; 0 for those of variable length (Char, Decimal).
int FixedSize(std::uint8_t primitiveType);
bool IsPrimitiveType(std::uint8_t primitiveType);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);
// Decodes the one code point at the start of TEXT; SIZE gets its length in bytes.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& size);
bool IsScalarValue(char32_t code);
void AppendUtf8(std::string& out, char32_t code);

// The formatter writes decimals as invariant text: an optional sign, digits, an optional point.
bool IsDecimalText(std::string_view text);

}  // namespace tales::nrbf
