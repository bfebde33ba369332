/*
 * Checks the bracket count of JsonNesting, and that ParseBoundedJson gives the same value or error
 * text as nlohmann's parse with the JsonDepthLimit callback, on both sides of the limit.
 */
#include "base/json_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace tales {
namespace {

TEST(JsonNesting, CountsBracketsOutsideStrings) {
  struct Case {
    const char* text;
    int nesting;
  };
  // Brackets inside strings do not count, and an escaped quote does not end a string. In the last
  // text the escaped backslash does let its string end, so [1] counts and the nesting is 2.
  for (const Case& c : {Case{"1", 0}, Case{"[]", 1}, Case{R"({"a": [{"b": []}, []]})", 4},
                        Case{R"(["[[[", "\"[[", {"}": "]]"}])", 2}, Case{R"(["\\", [1]])", 2}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonNesting(c.text), c.nesting);
  }
}

std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

// What a parse gives: the value written back, or the error.
template <class Parse>
std::string Outcome(Parse parse) {
  // Turning exceptions into text lets one comparison cover both successes and failures.
  try {
    return parse().dump();
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
}

TEST(ParseBoundedJson, GivesWhatTheCallbackParseGivesAtAnyDepth) {
  for (int depth : {1, kMaxJsonDepth - 1, kMaxJsonDepth, kMaxJsonDepth + 1, kMaxJsonDepth + 2,
                    kMaxJsonDepth + 50}) {
    // The second text fails only after its brackets close, the third at the x before its deep
    // brackets begin, so the order in which errors are found matters too.
    for (const std::string& text : {Nested(depth), Nested(depth) + " x", "[1, x" + Nested(depth)}) {
      SCOPED_TRACE(text);
      const std::string bounded =
          Outcome([&] { return ParseBoundedJson<nlohmann::json>(text, "deep.json"); });
      EXPECT_EQ(bounded,
                Outcome([&] { return nlohmann::json::parse(text, JsonDepthLimit("deep.json")); }));
      if (depth == kMaxJsonDepth + 50 && text == Nested(depth)) {
        EXPECT_EQ(bounded, "error: deep.json: nested deeper than 200 levels");
      }
    }
  }
}

}  // namespace
}  // namespace tales
