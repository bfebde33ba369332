#pragma once
// Easing curves for tweens: the share of the way from start to end at a share of the time, 0 at
// 0 and 1 at 1. Back and elastic curves overshoot on the way; bounce lands, rises and lands again.

#include <utility>

#include "engine/fields.h"

namespace tales {

enum class Easing {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InBounce,
  OutBounce,
  InElastic,
  OutElastic,
};

template <>
struct EnumNames<Easing> {
  static constexpr std::pair<const char*, Easing> values[] = {
      {"linear", Easing::Linear},         {"inQuad", Easing::InQuad},
      {"outQuad", Easing::OutQuad},       {"inOutQuad", Easing::InOutQuad},
      {"inCubic", Easing::InCubic},       {"outCubic", Easing::OutCubic},
      {"inOutCubic", Easing::InOutCubic}, {"inBack", Easing::InBack},
      {"outBack", Easing::OutBack},       {"inBounce", Easing::InBounce},
      {"outBounce", Easing::OutBounce},   {"inElastic", Easing::InElastic},
      {"outElastic", Easing::OutElastic}};
};

// `t` is clamped to [0, 1].
float Ease(Easing curve, float t);

}  // namespace tales
