/*
 * Checks the two random sources by drawing from them many times. RandomGenerator is tried for
 * repeatable seeds, ranges that are half-open, empty or as wide as the type, even spread, and
 * doubles in [0, 1). Random is tried for a restartable sequence and for its integer and float
 * range rules. Most draws come from fixed seeds, so the statistical limits give the same result on
 * every run; the unseeded pair in the first test is the exception.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <vector>

namespace tales {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Takes the generator by reference, so the draws move the caller's generator on and a second call
// continues the sequence.
std::vector<std::int32_t> Draws(RandomGenerator& generator, int count) {
  std::vector<std::int32_t> values;
  for (int i = 0; i < count; ++i)
    values.push_back(generator.Next());
  return values;
}

TEST(RandomGenerator, SameSeedSameSequenceAndUnseededOnesDiffer) {
  RandomGenerator a(42), b(42), c(43);
  const auto first = Draws(a, 16);
  EXPECT_EQ(first, Draws(b, 16));
  EXPECT_NE(first, Draws(c, 16));

  RandomGenerator d, e;
  EXPECT_NE(Draws(d, 16), Draws(e, 16));
}

TEST(RandomGenerator, IntegerRangesStayInsideAndReachEveryValue) {
  RandomGenerator generator(7);
  struct Case {
    std::int32_t min, maxExclusive;
  };
  // {5, 6} holds a single value, and {kMax - 4, kMax} holds four right below the top of the type,
  // where careless arithmetic on the bounds would overflow.
  for (auto [min, maxExclusive] : {Case{0, 9}, Case{-3, 2}, Case{5, 6}, Case{kMax - 4, kMax}}) {
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const auto value = generator.Next(min, maxExclusive);
      ASSERT_GE(value, min);
      ASSERT_LT(value, maxExclusive);
      seen.insert(value);
    }
    // The width is taken in 64 bits. With at most nine values and 2000 draws, a value that never
    // turns up points to the range and not to chance.
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), std::int64_t{maxExclusive} - min)
        << "[" << min << ", " << maxExclusive << ")";
  }
}

TEST(RandomGenerator, EmptyOrReversedRangesGiveTheLowerBound) {
  RandomGenerator generator(1);
  EXPECT_EQ(generator.Next(5, 5), 5);
  EXPECT_EQ(generator.Next(5, -5), 5);
  EXPECT_EQ(generator.Next(0), 0);
  EXPECT_EQ(generator.Next(-8), 0);
}

TEST(RandomGenerator, FullSpanAndDefaultDrawsStayInRange) {
  RandomGenerator generator(3);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width here is 2^32 - 1, which does not fit a signed 32-bit integer, so the generator
    // cannot compute it as a plain int difference.
    const auto wide = generator.Next(kMin, kMax);
    ASSERT_LT(wide, kMax);
    sawNegative |= wide < 0;
    sawPositive |= wide > 0;
    const auto plain = generator.Next();
    ASSERT_GE(plain, 0);
    ASSERT_LT(plain, kMax);
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomGenerator, LargeRangesAreNotBiasedTowardsLowValues) {
  // For a span of 3 * 2^29, reducing 32 random bits by modulo would put 3/8 of the draws into
  // the lowest third.
  RandomGenerator generator(11);
  // 3 * 2^29 is 1610612736, still below 2^31, and its lowest third ends at 2^29 = 536870912.
  constexpr std::int32_t span = 3 << 29;
  int low = 0;
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i)
    low += generator.Next(0, span) < (1 << 29) ? 1 : 0;
  // The biased share would be 0.375 and the even one is 0.333, so a tolerance of 0.02 tells them
  // apart.
  EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3, 0.02);

  // Small ranges: every value about equally often.
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i)
    ++counts[static_cast<std::size_t>(generator.Next(6))];
  // 60000 draws over six values give 10000 each. Chance moves a count by about 91 (one standard
  // deviation), so 500 leaves ample room.
  for (int count : counts)
    EXPECT_NEAR(count, 10000, 500);
}

TEST(RandomGenerator, DoublesAreInTheHalfOpenUnitInterval) {
  RandomGenerator generator(5);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const double value = generator.NextDouble();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    sum += value;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

TEST(Random, InitStateRepeatsTheSequence) {
  Random random;
  // Mixes whole numbers, float ranges and unit values, so the state has to be restored for the
  // three kinds of draw together.
  auto draw = [&random] {
    std::vector<float> values;
    for (int i = 0; i < 8; ++i) {
      values.push_back(static_cast<float>(random.Range(0, 1000)));
      values.push_back(random.Range(-1.0f, 1.0f));
      values.push_back(random.Value());
    }
    return values;
  };
  random.InitState(1234);
  const auto first = draw();
  random.InitState(1234);
  EXPECT_EQ(first, draw());
  random.InitState(-1234);
  EXPECT_NE(first, draw());
}

TEST(Random, RangesFollowTheEngineBounds) {
  Random random;
  random.InitState(99);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int value = random.Range(0, 9);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 8);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(4, 1), 4);

  for (int i = 0; i < 1000; ++i) {
    const float value = random.Range(0.1f, 0.7f);
    ASSERT_GE(value, 0.1f);
    ASSERT_LE(value, 0.7f);
    // Float bounds may come in either order and both ends are allowed, while a reversed integer
    // range gives its first bound.
    const float reversed = random.Range(2.0f, -2.0f);
    ASSERT_GE(reversed, -2.0f);
    ASSERT_LE(reversed, 2.0f);
    const float unit = random.Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
  EXPECT_EQ(random.Range(3.5f, 3.5f), 3.5f);
}

}  // namespace
}  // namespace tales
