#include "games/common/random_tools.h"

#include <optional>

#include "engine/random.h"

namespace tales {
namespace {

// Made by the first pick, unseeded like the one of Shuffle.
std::optional<RandomGenerator> Rand;
RandomGenerator _random;

}  // namespace

std::int32_t RandomTools::PickDraw(std::int32_t low, std::int32_t high) {
  if (!Rand) Rand.emplace();
  return Rand->Next(low, high);
}

std::int32_t RandomTools::ShuffleDraw(std::int32_t high) {
  return _random.Next(high);
}

}  // namespace tales
