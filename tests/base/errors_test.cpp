/*
 * Checks how an error message gains the place it arose in, and how Result carries either a value
 * or a Failure with a text and an error code. Each place pair goes through both JoinPlace and
 * DataError::Within, which must give the same text.
 */
#include "base/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace tales {
namespace {

TEST(JoinPlace, NestedPlacesFollowDirectlyAndAnythingElseAfterAColon) {
  struct Case {
    const char* place;
    const char* inside;
    const char* joined;
  };
  // Only the start of the inner text decides: a leading [ or . joins directly, while the later
  // bracket in "expected [x, y]" still gets the colon.
  const Case cases[] = {
      {"[2]", ".ruImage: expected a text", "[2].ruImage: expected a text"},
      {".pages", "[0].title: expected a text", ".pages[0].title: expected a text"},
      {".title", "expected a text", ".title: expected a text"},
      {"[3]", "number out of range", "[3]: number out of range"},
      {"size", "expected [x, y], got a text", "size: expected [x, y], got a text"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinPlace(c.place, c.inside), c.joined) << c.place << " + " << c.inside;
    EXPECT_EQ(std::string(DataError(c.inside).Within(c.place).what()), c.joined);
  }
}

TEST(Result, HoldsAValueOrWhyThereIsNone) {
  Result<std::unique_ptr<int>> value = std::make_unique<int>(7);
  ASSERT_TRUE(value);
  EXPECT_EQ(**value, 7);
  // A unique_ptr cannot be copied, so the result must be an rvalue for value() to hand it over.
  const std::unique_ptr<int> taken = std::move(value).value();
  EXPECT_EQ(*taken, 7);

  const Result<int> failed =
      Failure{"cannot read x.json", std::make_error_code(std::errc::io_error)};
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "cannot read x.json");
  EXPECT_EQ(failed.failure().code.value(), EIO);
}

TEST(Result, WithoutAValueItIsDoneUntilAFailureIsGiven) {
  Result<void> outcome;
  EXPECT_TRUE(outcome);
  outcome = Failure{"no entries to write"};
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), "no entries to write");
  // A Failure given only a text has a zero error code, which tests false.
  EXPECT_FALSE(outcome.failure().code);
}

}  // namespace
}  // namespace tales
