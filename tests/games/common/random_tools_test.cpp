// Random picks and shuffles of the games' boards, on real arrays.

#include "games/common/random_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace tales {
namespace {

struct PickCase {
  int size;
  int count;
  std::size_t drawn;
};

TEST(RandomTools, PickRandomDrawsFromDistinctPlacesAndNeverAllOfThem) {
  const std::vector<PickCase> cases = {
      {9, 9, 8},  {9, 8, 8}, {9, 20, 8}, {15, 5, 5}, {9, 0, 0},
      {9, -3, 0}, {0, 0, 0}, {0, 4, 0},  {1, 1, 0},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " values, " + std::to_string(c.count) + " asked");
    std::vector<int> values;
    for (int i = 0; i < c.size; ++i)
      values.push_back(100 + i);
    const std::vector<int> before = values;
    for (int round = 0; round < 50; ++round) {
      const std::vector<int> picked =
          RandomTools::PickRandom(std::span<const int>(values), c.count);
      ASSERT_EQ(picked.size(), c.drawn);
      EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), c.drawn);
      for (int v : picked)
        EXPECT_TRUE(v >= 100 && v < 100 + c.size) << v;
    }
    EXPECT_EQ(values, before);
  }
}

TEST(RandomTools, PickRandomReachesEveryPlaceAndEveryFirstItem) {
  const std::vector<int> values = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::set<int> firsts, seen;
  for (int round = 0; round < 400; ++round) {
    const std::vector<int> picked = RandomTools::PickRandom(std::span<const int>(values), 3);
    firsts.insert(picked.front());
    seen.insert(picked.begin(), picked.end());
  }
  EXPECT_EQ(firsts.size(), values.size());
  EXPECT_EQ(seen.size(), values.size());
}

TEST(RandomTools, ShuffleReordersTheArrayItselfAndReturnsItsNewOrder) {
  std::array<int, 10> numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::set<std::vector<int>> orders;
  std::set<int> lastPlace;
  for (int round = 0; round < 200; ++round) {
    const std::vector<int> order = RandomTools::Shuffle(std::span<int>(numbers));
    EXPECT_TRUE(std::equal(order.begin(), order.end(), numbers.begin(), numbers.end()));
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    orders.insert(order);
    lastPlace.insert(order.back());
  }
  EXPECT_GT(orders.size(), 190u);
  EXPECT_EQ(lastPlace.size(), 10u);  // a draw may leave the last element where it is, too

  std::vector<int> one = {7}, none;
  EXPECT_EQ(RandomTools::Shuffle(std::span<int>(one)), std::vector<int>{7});
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_TRUE(RandomTools::Shuffle(std::span<int>(none)).empty());
}

}  // namespace
}  // namespace tales
