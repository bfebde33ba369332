#include <array>

#include "services/storage.h"
#include "services/storage/wire.h"

namespace tales::nrbf {

PrimitiveType TypeOf(const Primitive& value) {
  // In the order of the alternatives of Primitive.
  static constexpr std::array kTypes{
      PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,
      PrimitiveType::Decimal, PrimitiveType::Double,   PrimitiveType::Int16,
      PrimitiveType::Int32,   PrimitiveType::Int64,    PrimitiveType::SByte,
      PrimitiveType::Single,  PrimitiveType::TimeSpan, PrimitiveType::DateTime,
      PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64};
  static_assert(kTypes.size() == std::variant_size_v<Primitive>);
  return kTypes[value.index()];
}

std::optional<std::size_t> ClassLayout::Find(std::string_view memberName) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i)
    if (memberNames[i] == memberName) return i;
  return std::nullopt;
}

const Value* ClassObject::Find(std::string_view memberName) const {
  const std::optional<std::size_t> at = layout->Find(memberName);
  return at && *at < values.size() ? &values[*at] : nullptr;
}

namespace {

// Appends the bare form of the type name at TEXT[AT] to OUT; false when it does not parse.
bool AppendBareName(std::string_view text, std::size_t& at, std::string& out, int depth) {
  if (depth > 16) return false;
  while (at < text.size() && text[at] != '[' && text[at] != ',' && text[at] != ']')
    out.push_back(text[at++]);
  while (at < text.size() && text[at] == '[') {
    if (at + 1 < text.size() && text[at + 1] == '[') {
      // Generic arguments: [[name, library],[name, library]].
      out.push_back('[');
      ++at;
      for (;;) {
        if (at >= text.size() || text[at] != '[') return false;
        out.push_back('[');
        ++at;
        if (!AppendBareName(text, at, out, depth + 1)) return false;
        if (at < text.size() && text[at] == ',') at = text.find(']', at);  // the library
        if (at >= text.size() || text[at] != ']') return false;
        out.push_back(']');
        ++at;
        if (at >= text.size()) return false;
        out.push_back(text[at]);
        if (text[at++] == ']') break;
        if (text[at - 1] != ',') return false;
      }
    } else {
      // An array suffix: [] or [,].
      const std::size_t close = text.find(']', at);
      if (close == std::string_view::npos) return false;
      const std::string_view rank = text.substr(at + 1, close - at - 1);
      if (rank.find_first_not_of(',') != std::string_view::npos) return false;
      out.append(text.substr(at, close + 1 - at));
      at = close + 1;
    }
  }
  return true;
}

bool IsArrayOf(const Value& value, BinaryType elementKind, PrimitiveType primitive) {
  const auto* array = std::get_if<std::shared_ptr<const ArrayObject>>(&value);
  if (array == nullptr) return false;
  const MemberType& element = (*array)->elementType;
  return element.kind == elementKind &&
         (elementKind != BinaryType::Primitive || element.primitive == primitive);
}

}  // namespace

bool Fits(const MemberType& type, const Value& value) {
  const bool isNull = std::holds_alternative<Null>(value);
  switch (type.kind) {
    case BinaryType::Primitive: {
      const auto* primitive = std::get_if<Primitive>(&value);
      return primitive != nullptr && TypeOf(*primitive) == type.primitive;
    }
    case BinaryType::String:
      return isNull || std::holds_alternative<std::string>(value);
    case BinaryType::Object:
      return true;
    case BinaryType::SystemClass:
    case BinaryType::Class:
      // A class may be an array type ("EventData[]") or a boxed primitive (a nullable).
      return !std::holds_alternative<std::string>(value);
    case BinaryType::ObjectArray:
      return isNull || IsArrayOf(value, BinaryType::Object, type.primitive);
    case BinaryType::StringArray:
      return isNull || IsArrayOf(value, BinaryType::String, type.primitive);
    case BinaryType::PrimitiveArray:
      return isNull || IsArrayOf(value, BinaryType::Primitive, type.primitive);
  }
  return false;
}

std::string BareTypeName(std::string_view name) {
  std::string bare;
  std::size_t at = 0;
  if (!AppendBareName(name, at, bare, 0) || at != name.size()) return std::string(name);
  return bare;
}

int FixedSize(std::uint8_t primitiveType) {
  switch (static_cast<PrimitiveType>(primitiveType)) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
      return 0;
  }
  return 0;
}

bool IsPrimitiveType(std::uint8_t primitiveType) {
  return primitiveType >= 1 && primitiveType <= 16 && primitiveType != 4;
}

bool IsScalarValue(char32_t code) {
  return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& size) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    size = 1;
    return lead;
  }
  char32_t code = 0;
  char32_t least = 0;  // the smallest code point of this length: shorter forms are overlong
  if ((lead & 0xE0) == 0xC0) {
    size = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    size = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    size = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < size) return std::nullopt;
  for (std::size_t i = 1; i < size; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || !IsScalarValue(code)) return std::nullopt;
  return code;
}

bool IsUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // The common case of plain ASCII without the decoder.
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    std::size_t size = 0;
    if (!DecodeUtf8(text.substr(at), size)) return false;
    at += size;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t code) {
  auto put = [&](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6)), put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12)), put(0x80 | ((code >> 6) & 0x3F)), put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18)), put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F)), put(0x80 | (code & 0x3F));
  }
}

bool IsDecimalText(std::string_view text) {
  std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  std::size_t digits = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (text[at] >= '0' && text[at] <= '9') {
      ++digits;
    } else if (text[at] == '.' && !point && digits > 0) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0 && text.back() != '.';
}

}  // namespace tales::nrbf
