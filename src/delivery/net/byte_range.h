#pragma once
// The part of a file a request's Range field asks for, read as RFC 9110 (section 14) reads it.
// Only the "bytes" unit is known. A field that cannot be used is ignored and the whole file
// sent: another unit, a malformed or invalid range (first after last). Positions past the end
// of the file, also those too large for 64 bits, are cut to the file.

#include <cstdint>
#include <string_view>

namespace tales::net {

struct ByteRange {
  enum class Kind {
    kWhole,          // the field is ignored: the whole file, 200
    kSlice,          // the bytes [first, first + length), 206
    kUnsatisfiable,  // no asked range overlaps the file, 416
  };
  Kind kind = Kind::kWhole;
  std::uint64_t first = 0;
  std::uint64_t length = 0;
};

// The range of a file of `size` bytes that the field's value asks for. A set of several ranges
// is answered with the whole file unless none of them overlaps it.
ByteRange ParseByteRange(std::string_view field, std::uint64_t size);

}  // namespace tales::net
