#include "engine/random.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

namespace tales {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

std::uint64_t EntropySeed() {
  std::random_device device;
  return (std::uint64_t{device()} << 32) ^ device();
}

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

RandomGenerator::RandomGenerator() : RandomGenerator(EntropySeed()) {}

RandomGenerator::RandomGenerator(std::uint64_t seed) {
  // SplitMix64 spreads any seed, zero included, over a state that is never all zeros.
  for (auto& word : state_)
    word = SplitMix64(seed);
}

std::uint64_t RandomGenerator::NextBits() {
  const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

std::uint32_t RandomGenerator::Below(std::uint32_t bound) {
  // Lemire's multiply-and-reject: the rare low products that would favour some values are drawn
  // again, so every value in the range is equally likely.
  std::uint64_t product = (NextBits() >> 32) * bound;
  auto low = static_cast<std::uint32_t>(product);
  if (low < bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      product = (NextBits() >> 32) * bound;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

std::int32_t RandomGenerator::Next() {
  return Next(0, std::numeric_limits<std::int32_t>::max());
}

std::int32_t RandomGenerator::Next(std::int32_t maxExclusive) {
  return Next(0, maxExclusive);
}

std::int32_t RandomGenerator::Next(std::int32_t min, std::int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  // The span of two 32-bit signed values always fits in 32 unsigned bits.
  const auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - min);
  return static_cast<std::int32_t>(std::int64_t{min} + Below(span));
}

double RandomGenerator::NextDouble() {
  return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

float RandomGenerator::NextUnit() {
  // 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

Random::Random() : generator_(ClockSeed()) {}

int Random::Range(int min, int maxExclusive) {
  return generator_.Next(min, maxExclusive);
}

float Random::Range(float min, float maxInclusive) {
  return std::lerp(min, maxInclusive, generator_.NextUnit());
}

float Random::Value() {
  return generator_.NextUnit();
}

void Random::InitState(int seed) {
  generator_ = RandomGenerator(static_cast<std::uint64_t>(seed));
}

}  // namespace tales
