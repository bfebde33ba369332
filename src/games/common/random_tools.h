#pragma once
// Random layouts for the games: distinct items drawn from an array, and arrays shuffled in
// place. One set per engine, among its services; each operation has a generator of its own,
// unseeded, so boards differ from run to run. Main thread only.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace tales {

class RandomTools {
 public:
  // `num_values` items of distinct positions of `values`, in the order drawn, by a partial
  // shuffle of the positions. A count of all items or more is cut to one less than the length,
  // so the last item left is never drawn; a count of zero or less draws nothing.
  template <class T>
  std::vector<T> PickRandom(const std::vector<T>& values, std::int32_t num_values) {
    if (!Rand) Rand.emplace();
    const auto n = static_cast<std::int32_t>(values.size());
    std::vector<std::int32_t> positions(values.size());
    for (std::int32_t i = 0; i < n; ++i)
      positions[static_cast<std::size_t>(i)] = i;
    if (num_values >= n) num_values = n - 1;
    std::vector<T> result;
    for (std::int32_t i = 0; i < num_values; ++i) {
      const std::int32_t j = Rand->Next(i, n);
      std::swap(positions[static_cast<std::size_t>(i)], positions[static_cast<std::size_t>(j)]);
      result.push_back(values[static_cast<std::size_t>(positions[static_cast<std::size_t>(i)])]);
    }
    return result;
  }

  // Reorders `array` itself (Fisher-Yates from the back) and returns its new order.
  template <class T>
  std::vector<T> Shuffle(std::vector<T>& array) {
    for (auto n = static_cast<std::int32_t>(array.size()); n > 1; --n) {
      const std::int32_t r = _random.Next(0, n);
      std::swap(array[static_cast<std::size_t>(r)], array[static_cast<std::size_t>(n - 1)]);
    }
    return array;
  }

 private:
  std::optional<RandomGenerator> Rand;  // made by the first pick
  RandomGenerator _random;
};

}  // namespace tales
