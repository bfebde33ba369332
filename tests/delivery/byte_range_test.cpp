#include "delivery/net/byte_range.h"

#include <gtest/gtest.h>

namespace tales::net {
namespace {

using Kind = ByteRange::Kind;

TEST(ByteRange, ReadsTheRangeFieldAsTheHttpRulesDo) {
  struct Case {
    const char* field;
    std::uint64_t size;
    Kind kind;
    std::uint64_t first;
    std::uint64_t length;
  };
  const Case cases[] = {
      // One range of each form.
      {"bytes=2-5", 10, Kind::kSlice, 2, 4},
      {"bytes=0-0", 10, Kind::kSlice, 0, 1},
      {"bytes=7-", 10, Kind::kSlice, 7, 3},
      {"bytes=-3", 10, Kind::kSlice, 7, 3},
      {"bytes=9-9", 10, Kind::kSlice, 9, 1},
      {"BYTES=2-5", 10, Kind::kSlice, 2, 4},
      {" bytes=2-5 ", 10, Kind::kSlice, 2, 4},
      {"bytes=002-005", 10, Kind::kSlice, 2, 4},
      {"bytes=, 2-5,", 10, Kind::kSlice, 2, 4},
      // A last position at or past the end, also one beyond 64 bits, is cut to the file.
      {"bytes=3-100", 10, Kind::kSlice, 3, 7},
      {"bytes=0-9", 10, Kind::kSlice, 0, 10},
      {"bytes=0-10", 10, Kind::kSlice, 0, 10},
      {"bytes=0-18446744073709551615", 10, Kind::kSlice, 0, 10},
      {"bytes=0-18446744073709551616", 10, Kind::kSlice, 0, 10},
      {"bytes=4-99999999999999999999999999", 10, Kind::kSlice, 4, 6},
      {"bytes=-100", 10, Kind::kSlice, 0, 10},
      {"bytes=-99999999999999999999999999", 10, Kind::kSlice, 0, 10},
      // Invalid: the field is ignored and the whole file sent.
      {"bytes=5-1", 10, Kind::kWhole, 0, 0},
      {"bytes=18446744073709551617-18446744073709551616", 10, Kind::kWhole, 0, 0},
      {"bytes=abc", 10, Kind::kWhole, 0, 0},
      {"bytes=1-2-3", 10, Kind::kWhole, 0, 0},
      {"bytes=-", 10, Kind::kWhole, 0, 0},
      {"bytes=+1-2", 10, Kind::kWhole, 0, 0},
      {"bytes=1 -2", 10, Kind::kWhole, 0, 0},
      {"bytes=", 10, Kind::kWhole, 0, 0},
      {"bytes=,", 10, Kind::kWhole, 0, 0},
      {"bytes 2-5", 10, Kind::kWhole, 0, 0},
      {"items=2-5", 10, Kind::kWhole, 0, 0},
      {"", 10, Kind::kWhole, 0, 0},
      {"bytes=0-1,5-1", 10, Kind::kWhole, 0, 0},
      // Several ranges are answered with the whole file, unless none of them overlaps it.
      {"bytes=0-1,4-5", 10, Kind::kWhole, 0, 0},
      {"bytes=0-1, 20-30", 10, Kind::kWhole, 0, 0},
      {"bytes=20-30, 40-", 10, Kind::kUnsatisfiable, 0, 0},
      // A range that starts at or past the end, or an empty suffix, overlaps nothing.
      {"bytes=10-", 10, Kind::kUnsatisfiable, 0, 0},
      {"bytes=20-30", 10, Kind::kUnsatisfiable, 0, 0},
      {"bytes=18446744073709551616-", 10, Kind::kUnsatisfiable, 0, 0},
      {"bytes=-0", 10, Kind::kUnsatisfiable, 0, 0},
      // An empty file has no part to send: its suffix is all of it, any other range is outside.
      {"bytes=-5", 0, Kind::kWhole, 0, 0},
      {"bytes=0-", 0, Kind::kUnsatisfiable, 0, 0},
      {"bytes=0-0", 0, Kind::kUnsatisfiable, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " of " + std::to_string(c.size) + " bytes");
    auto range = ParseByteRange(c.field, c.size);
    EXPECT_EQ(range.kind, c.kind);
    if (c.kind != Kind::kSlice) continue;
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.length, c.length);
  }
}

}  // namespace
}  // namespace tales::net
