#pragma once
// Random numbers: each engine's own generator and independent general-purpose ones.

#include <cstdint>

namespace tales {

// A small generator (xoshiro256**) with unbiased integer ranges. A default-constructed one is
// seeded from the system's entropy source, so sequences differ between runs; tests pass a seed.
class RandomGenerator {
 public:
  RandomGenerator();
  explicit RandomGenerator(std::uint64_t seed);

  // A non-negative integer below INT32_MAX.
  std::int32_t Next();
  // [0, maxExclusive); 0 when maxExclusive <= 0.
  std::int32_t Next(std::int32_t maxExclusive);
  // [min, maxExclusive); min when maxExclusive <= min.
  std::int32_t Next(std::int32_t min, std::int32_t maxExclusive);
  // [0, 1).
  double NextDouble();
  // [0, 1], both ends included.
  float NextUnit();

 private:
  std::uint64_t NextBits();
  // Uniform in [0, bound) for bound > 0.
  std::uint32_t Below(std::uint32_t bound);

  std::uint64_t state_[4];
};

// The engine's generator, one per engine among its services: seeded from the clock when it is
// made, reseeded by InitState so that engine's draws can be repeated. Main thread only.
class Random {
 public:
  Random();

  // [min, maxExclusive); min when maxExclusive <= min.
  int Range(int min, int maxExclusive);
  // Between min and maxInclusive, both ends included (either order).
  float Range(float min, float maxInclusive);
  // [0, 1], both ends included.
  float Value();
  void InitState(int seed);

 private:
  RandomGenerator generator_;
};

}  // namespace tales
