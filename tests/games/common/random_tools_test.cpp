/*
 * Draws many times from small arrays to check picking some items at random and shuffling in place.
 * No test sets a seed, so none expects a particular draw: what must hold of a single result is
 * asserted on the spot, and what must be possible is gathered in sets and compared after the loop.
 * The arrays mostly hold distinct values, so a value tells which position it came from.
 */
#include "games/common/random_tools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace tales::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

// Enough draws that a possible result hardly ever stays away: if nine items are equally likely,
// one is missing after 2000 draws with a chance of (8/9)^2000, about 1 in 10^102.
constexpr int kDraws = 2000;

// Counting(3) gives {100, 101, 102}, and 0 gives an empty array.
std::vector<int> Counting(int n) {
  std::vector<int> values(static_cast<std::size_t>(n));
  std::iota(values.begin(), values.end(), 100);  // values unlike their positions
  return values;
}

// The size expected in drawn is count held between 0 and length - 1: 20 of 9 draws 8, -4 draws 0,
// and 1 of 1 draws 0. An empty array draws 0 whatever the count.
struct PickCase {
  int length;
  int count;
  std::size_t drawn;
};

class PickRandomTest : public ::testing::TestWithParam<PickCase> {
 protected:
  RandomTools tools;
};

TEST_P(PickRandomTest, DrawsDistinctPositionsAndCutsACountOfAllToOneLess) {
  const PickCase c = GetParam();
  const std::vector<int> values = Counting(c.length);
  for (int draw = 0; draw < kDraws; ++draw) {
    std::vector<int> picked = tools.PickRandom(values, c.count);
    ASSERT_EQ(picked.size(), c.drawn);
    // The values are distinct, so a set as large as the pick proves that no position was drawn
    // twice.
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), c.drawn);
    for (int v : picked)
      EXPECT_TRUE(v >= 100 && v < 100 + c.length) << v;
  }
  EXPECT_EQ(values, Counting(c.length));  // the array itself is left alone
}

INSTANTIATE_TEST_SUITE_P(Counts, PickRandomTest,
                         ::testing::Values(PickCase{9, 9, 8}, PickCase{9, 8, 8}, PickCase{9, 20, 8},
                                           PickCase{15, 14, 14}, PickCase{15, 3, 3},
                                           PickCase{9, 0, 0}, PickCase{9, -4, 0}, PickCase{0, 0, 0},
                                           PickCase{0, 5, 0}, PickCase{1, 1, 0},
                                           PickCase{2, 1, 1}));

TEST(PickRandom, EveryItemCanComeFirstAndEveryOneIsReached) {
  RandomTools tools;
  // The first draw is from the whole array, itself included; a pick of 8 of 9 leaves out each
  // of them now and then.
  const std::vector<int> values = Counting(9);
  // A pick of 8 leaves out exactly one value, so leftOut grows by at most one a draw.
  std::set<int> first, leftOut;
  for (int draw = 0; draw < kDraws; ++draw) {
    std::vector<int> picked = tools.PickRandom(values, 8);
    first.insert(picked.front());
    for (int v : values)
      if (std::find(picked.begin(), picked.end(), v) == picked.end()) leftOut.insert(v);
  }
  EXPECT_THAT(first, UnorderedElementsAreArray(values));
  EXPECT_THAT(leftOut, UnorderedElementsAreArray(values));
}

TEST(PickRandom, EqualEntriesMayComeTwiceAndCallsDrawIndependently) {
  RandomTools tools;
  const std::vector<int> values = {5, 5, 7};
  std::set<std::vector<int>> seen;
  for (int draw = 0; draw < kDraws; ++draw)
    seen.insert(tools.PickRandom(values, 2));
  // Two positions hold 5 and one holds 7, so {5, 5} can come up but {7, 7} cannot: positions are
  // distinct, values need not be.
  EXPECT_THAT(seen,
              UnorderedElementsAreArray(std::vector<std::vector<int>>{{5, 5}, {5, 7}, {7, 5}}));
}

TEST(Shuffle, ReordersTheArrayInPlaceAndReturnsItsNewOrder) {
  RandomTools tools;
  for (int n : {0, 1, 2, 5, 9}) {
    SCOPED_TRACE(n);
    std::vector<int> array = Counting(n);
    for (int round = 0; round < 50; ++round) {
      // Taken anew each round, because the array keeps the order of the round before.
      std::vector<int> before = array;
      std::vector<int> order = tools.Shuffle(array);
      EXPECT_EQ(order, array);
      EXPECT_THAT(array, UnorderedElementsAreArray(before));  // a second shuffle starts here
      if (n < 2) {
        EXPECT_EQ(array, before);
      }
    }
  }
}

TEST(Shuffle, EveryOrderOfThreeComesUpTheFirstOneIncluded) {
  RandomTools tools;
  // Each step may leave its last element in place, so the order it started from comes up too.
  std::set<std::vector<int>> seen;
  for (int draw = 0; draw < kDraws; ++draw) {
    std::vector<int> array = {1, 2, 3};
    seen.insert(tools.Shuffle(array));
  }
  // Three distinct values have 3 * 2 * 1 = 6 orders.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_TRUE(seen.contains(std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace tales::testing
