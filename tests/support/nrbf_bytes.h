#pragma once
// Hand-made MS-NRBF messages and a readable form of decoded graphs, for the codec tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/storage.h"
#include "services/storage/wire.h"

namespace tales::testing {

// Appends records field by field, little-endian as on the wire.
class Bytes {
 public:
  Bytes& Record(nrbf::RecordType type) { return U8(static_cast<std::uint8_t>(type)); }
  Bytes& U8(std::uint8_t value);
  Bytes& I32(std::int32_t value);
  Bytes& I64(std::int64_t value);
  Bytes& Text(std::string_view text);  // LengthPrefixedString
  Bytes& Raw(std::string_view bytes);
  // The header of a message whose root is object ROOT.
  Bytes& Header(std::int32_t root = 1);
  Bytes& Library(std::int32_t id, std::string_view name);
  Bytes& End();

  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

std::string FromHex(std::string_view hex);

struct Field {
  std::string name;
  nrbf::MemberType type;
  nrbf::Value value;
};

// An object of a class NAME in LIBRARY with the given members and values.
nrbf::Value MakeObject(std::string name, std::string library, std::vector<Field> fields);

// One line per graph: classes as name{member:value,...}, arrays as [..], texts quoted.
std::string Show(const nrbf::Value& value);

}  // namespace tales::testing
