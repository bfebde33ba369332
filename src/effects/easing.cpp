/*
 * Turns a share of the time into a share of the way, with one formula for each curve. Ease clamps
 * its input before choosing, so the formulas see 0 to 1. The In forms of bounce and elastic are
 * their Out helpers mirrored as 1 - f(1 - t), so changing a helper changes both.
 */
#include "effects/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tales {
namespace {

// How far back the back curves pull before they go, the usual tenth of the way.
constexpr float kBack = 1.70158f;

float OutBounceCurve(float t) {
  // Four arcs of a ball dropped on the end, each lower than the one before.
  constexpr float kHeight = 7.5625f, kSpan = 2.75f;
  if (t < 1 / kSpan) return kHeight * t * t;
  if (t < 2 / kSpan) {
    // Centres the arc on its lowest point, 0.75. Half a unit to either side adds 7.5625 * (0.5 /
    // 2.75)^2 = 0.25, so the arc meets its neighbours at 1.
    t -= 1.5f / kSpan;
    return kHeight * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kHeight * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kHeight * t * t + 0.984375f;
}

float OutElasticCurve(float t) {
  // The ends are returned as they are because the formula misses one: at 1 it gives about 1.0005.
  if (t <= 0 || t >= 1) return t;
  constexpr float kTurn = 2 * std::numbers::pi_v<float> / 3;
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kTurn) + 1;
}

}  // namespace

float Ease(Easing curve, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (curve) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Easing::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Easing::InCubic:
      return t * t * t;
    case Easing::OutCubic:
      return 1 - (1 - t) * (1 - t) * (1 - t);
    case Easing::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Easing::InBack:
      // Below 0 until t reaches about 0.63; at 0.5 it is about -0.088.
      return t * t * ((kBack + 1) * t - kBack);
    case Easing::OutBack: {
      float u = 1 - t;
      return 1 - u * u * ((kBack + 1) * u - kBack);
    }
    case Easing::InBounce:
      return 1 - OutBounceCurve(1 - t);
    case Easing::OutBounce:
      return OutBounceCurve(t);
    case Easing::InElastic:
      return 1 - OutElasticCurve(1 - t);
    case Easing::OutElastic:
      return OutElasticCurve(t);
  }
  return t;
}

}  // namespace tales
