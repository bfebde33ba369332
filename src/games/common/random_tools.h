#pragma once
// Random picks for laying out the games' boards: distinct items drawn from an array, and an
// array shuffled in place. Each operation has its own process-wide generator.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tales {

class RandomTools {
 public:
  RandomTools() = delete;

  // Up to `num_values` items from distinct places of `values`, in the order drawn. A count of n
  // or more, for n values, draws n - 1; a count of zero or less draws none.
  template <class T>
  static std::vector<T> PickRandom(std::span<const T> values, std::int32_t num_values) {
    const auto n = static_cast<std::int32_t>(values.size());
    std::vector<std::int32_t> positions(values.size());
    for (std::int32_t i = 0; i < n; ++i)
      positions[static_cast<std::size_t>(i)] = i;
    if (num_values >= n) num_values = n - 1;
    std::vector<T> picked;
    for (std::int32_t i = 0; i < num_values; ++i) {
      const std::int32_t j = PickDraw(i, n);
      std::swap(positions[static_cast<std::size_t>(i)], positions[static_cast<std::size_t>(j)]);
      picked.push_back(values[static_cast<std::size_t>(positions[static_cast<std::size_t>(i)])]);
    }
    return picked;
  }

  // Reorders `array` in place (Fisher-Yates, from the last place down) and returns a copy of
  // its new order.
  template <class T>
  static std::vector<T> Shuffle(std::span<T> array) {
    for (auto n = static_cast<std::int32_t>(array.size()); n > 1; --n) {
      const std::int32_t r = ShuffleDraw(n);
      std::swap(array[static_cast<std::size_t>(r)], array[static_cast<std::size_t>(n - 1)]);
    }
    return {array.begin(), array.end()};
  }

 private:
  // [low, high) from the generator of PickRandom, made on its first use.
  static std::int32_t PickDraw(std::int32_t low, std::int32_t high);
  // [0, high) from the generator of Shuffle.
  static std::int32_t ShuffleDraw(std::int32_t high);
};

}  // namespace tales
