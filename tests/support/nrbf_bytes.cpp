/*
 * Helps tests from both sides of the codec. Bytes writes a message by chained calls that all end
 * in U8 or Raw, and it checks neither order nor content, so a message is only as well formed as
 * its calls. MakeObject builds a decoded object by hand, and Show turns a graph into text that two
 * graphs can be compared by.
 */
#include "support/nrbf_bytes.h"

#include <cstdio>
#include <sstream>

namespace tales::testing {

Bytes& Bytes::U8(std::uint8_t value) {
  bytes_.push_back(static_cast<char>(value));
  return *this;
}

// The cast to unsigned comes before the shift, so negative numbers give their two's complement
// bytes: -1 is four times FF, and 1 is 01 00 00 00.
Bytes& Bytes::I32(std::int32_t value) {
  for (int i = 0; i < 4; ++i)
    U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
  return *this;
}

Bytes& Bytes::I64(std::int64_t value) {
  for (int i = 0; i < 8; ++i)
    U8(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
  return *this;
}

Bytes& Bytes::Text(std::string_view text) {
  std::size_t length = text.size();
  // The length in bytes goes out seven bits at a time, lowest first, with the high bit set while
  // more follow: 300 becomes AC 02. Testing at the end lets an empty text still write its single
  // 0.
  do {
    const auto part = static_cast<std::uint8_t>(length & 0x7F);
    length >>= 7;
    U8(length == 0 ? part : part | 0x80);
  } while (length != 0);
  return Raw(text);
}

Bytes& Bytes::Raw(std::string_view bytes) {
  bytes_.append(bytes);
  return *this;
}

// The record type 0, the root's id, a header id of -1 and version 1.0, 17 bytes in all.
Bytes& Bytes::Header(std::int32_t root) {
  return U8(0).I32(root).I32(-1).I32(1).I32(0);
}

Bytes& Bytes::Library(std::int32_t id, std::string_view name) {
  return U8(12).I32(id).Text(name);
}

Bytes& Bytes::End() {
  return U8(11);
}

std::string FromHex(std::string_view hex) {
  std::string bytes;
  // Two digits make one byte, so "0AFF" gives 0A and FF.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

// Names, types and values are parallel lists: index i must mean the same member in each, which
// ShowValue relies on.
nrbf::Value MakeObject(std::string name, std::string library, std::vector<Field> fields) {
  auto layout = std::make_shared<nrbf::ClassLayout>();
  layout->name = std::move(name);
  layout->library = std::move(library);
  auto object = std::make_shared<nrbf::ClassObject>();
  for (Field& field : fields) {
    layout->memberNames.push_back(std::move(field.name));
    layout->memberTypes.push_back(std::move(field.type));
    object->values.push_back(std::move(field.value));
  }
  object->layout = std::move(layout);
  return std::shared_ptr<const nrbf::ClassObject>(std::move(object));
}

namespace {

void ShowPrimitive(std::ostream& out, const nrbf::Primitive& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, nrbf::Char>) {
          out << "Char:" << static_cast<std::uint32_t>(v.code);
        } else if constexpr (std::is_same_v<T, nrbf::Decimal>) {
          out << "Decimal:" << v.text;
        } else if constexpr (std::is_same_v<T, nrbf::TimeSpan>) {
          out << "TimeSpan:" << v.ticks;
        } else if constexpr (std::is_same_v<T, nrbf::DateTime>) {
          out << "DateTime:" << v.raw;
        } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
          out << "float" << sizeof(T) * 8 << ':' << static_cast<double>(v);
        } else if constexpr (std::is_same_v<T, bool>) {
          // Tested ahead of the general case, which would show true as uint8:1.
          out << (v ? "true" : "false");
        } else {
          // The type goes in front so that an int32 5 and an int64 5 read differently. The cast
          // keeps one-byte integers from being printed as characters.
          out << (std::is_signed_v<T> ? "int" : "uint") << sizeof(T) * 8 << ':'
              << static_cast<std::int64_t>(v);
        }
      },
      value);
}

// Recurses into members and elements, so the graph must not lead back to itself. A comma follows
// each item, the last one too: Foo{a:int32:1,}.
void ShowValue(std::ostream& out, const nrbf::Value& value) {
  if (std::holds_alternative<nrbf::Null>(value)) {
    out << "null";
  } else if (const auto* primitive = std::get_if<nrbf::Primitive>(&value)) {
    ShowPrimitive(out, *primitive);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    out << '"' << *text << '"';
  } else if (const auto* object = std::get_if<std::shared_ptr<const nrbf::ClassObject>>(&value)) {
    const nrbf::ClassLayout& layout = *(*object)->layout;
    out << layout.name << '{';
    for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
      out << layout.memberNames[i] << ':';
      ShowValue(out, (*object)->values[i]);
      out << ',';
    }
    out << '}';
  } else {
    out << '[';
    for (const nrbf::Value& element :
         std::get<std::shared_ptr<const nrbf::ArrayObject>>(value)->elements) {
      ShowValue(out, element);
      out << ',';
    }
    out << ']';
  }
}

}  // namespace

std::string Show(const nrbf::Value& value) {
  std::ostringstream out;
  // 17 significant digits tell any two doubles apart; 0.1 shows as 0.10000000000000001.
  out.precision(17);
  ShowValue(out, value);
  return out.str();
}

}  // namespace tales::testing
