#pragma once
// Values drawn afresh for each particle between two ends, as scene data gives them: a number or a
// colour alone (both ends the same) or {"min": ..., "max": ...}.

#include <string>

#include "base/math.h"
#include "engine/fields.h"
#include "engine/random.h"

namespace tales {

struct FloatRange {
  float min = 0;
  float max = 0;

  float Draw(RandomGenerator& random) const { return min + (max - min) * random.NextUnit(); }
};

// Each channel between the two ends by one share, so a range of two colours gives their blends.
struct ColorRange {
  Color min;
  Color max;

  Color Draw(RandomGenerator& random) const {
    float t = random.NextUnit();
    return {min.r + (max.r - min.r) * t, min.g + (max.g - min.g) * t, min.b + (max.b - min.b) * t,
            min.a + (max.a - min.a) * t};
  }
};

namespace detail {
template <class Range, class V>
void LoadRange(Range& range, const Json& j, LoadContext& context) {
  if (!j.is_object()) {
    FieldCodec<V>::Load(range.min, j, context);
    range.max = range.min;
    return;
  }
  Range loaded = range;
  for (const auto& [key, value] : j.items()) {
    V* end = key == "min" ? &loaded.min : key == "max" ? &loaded.max : nullptr;
    if (end == nullptr) throw DataError("unknown field " + key + " (expected min and max)");
    try {
      FieldCodec<V>::Load(*end, value, context);
    } catch (const DataError& e) {
      throw e.Within("." + key);
    }
  }
  range = loaded;
}

// One end alone when both are the same, as scene data may write it.
template <class Range, class V>
std::string ShowRange(const Range& range) {
  if (range.min == range.max) return FieldCodec<V>::Show(range.min);
  return "{\"min\": " + FieldCodec<V>::Show(range.min) +
         ", \"max\": " + FieldCodec<V>::Show(range.max) + "}";
}
}  // namespace detail

template <>
struct FieldCodec<FloatRange> {
  static std::string Name() { return "float or {min, max}"; }
  static void Load(FloatRange& v, const Json& j, LoadContext& context) {
    detail::LoadRange<FloatRange, float>(v, j, context);
  }
  static std::string Show(const FloatRange& v) { return detail::ShowRange<FloatRange, float>(v); }
  static void Remap(FloatRange&, const RefRemap&) {}
};

template <>
struct FieldCodec<ColorRange> {
  static std::string Name() { return "color or {min, max}"; }
  static void Load(ColorRange& v, const Json& j, LoadContext& context) {
    detail::LoadRange<ColorRange, Color>(v, j, context);
  }
  static std::string Show(const ColorRange& v) { return detail::ShowRange<ColorRange, Color>(v); }
  static void Remap(ColorRange&, const RefRemap&) {}
};

}  // namespace tales
