/*
 * Reads and works the clock game through its scene objects, so tests see what a player sees.
 * ReadClock turns the world rotations of the visible face's hands into a time, and ReadWheels
 * takes each digit from the name of the wheel's active child. EnterTime only taps upwards, one
 * arrow after another through TapArrow, so its result is right only when the wheels start at
 * 00:00.
 */
#include "games/clock/clock_face.h"

#include <cmath>
#include <stdexcept>

#include "support/object_path.h"
#include "support/screen_tap.h"

namespace tales::testing {
namespace {

constexpr const char* kClock = "ClockGameCanvas/Clock/";

// Degrees clockwise from 12, in [0, 360).
float Clockwise(float rotation) {
  // fmod keeps the sign, so the same hand may come out negative: a rotation of -105 gives 105, and
  // 255 gives -255, which becomes 105 as well.
  float turned = std::fmod(-rotation, 360.0f);
  return turned < 0 ? turned + 360.0f : turned;
}

char ShownDigit(const Engine& engine, const std::string& wheel) {
  for (const GameObject* digit : ObjectAt(engine, kClock + wheel).children())
    if (digit->activeSelf()) return digit->name.at(0);
  return '?';
}

}  // namespace

ShownTime ReadClock(const Engine& engine) {
  for (const char* face : {"DayClock", "NightClock"}) {
    const std::string path = std::string(kClock) + face;
    if (!ActiveAt(engine, path)) continue;
    const float hourHand = Clockwise(ObjectAt(engine, path + "/hour_arrow").WorldRotation());
    const float minuteHand = Clockwise(ObjectAt(engine, path + "/minute_arrow").WorldRotation());
    // The remainder catches a hand just short of 12: 359.9 degrees round to 60, which must read as
    // 0.
    const int minute = static_cast<int>(std::lround(minuteHand / 6)) % 60;
    // Rounded down, because the hour hand moves on between hours: at 3:30 it stands at 105
    // degrees, which is 3.5. The 0.01 keeps a hand at 89.99 degrees from reading as 2.
    const int hour = static_cast<int>(std::floor(hourHand / 30 + 0.01f)) % 12;
    return {hour == 0 ? 12 : hour, minute, face};
  }
  throw std::logic_error("no clock face shows");
}

std::string ReadWheels(const Engine& engine) {
  return {ShownDigit(engine, "Hour1"), ShownDigit(engine, "Hour2"), ':',
          ShownDigit(engine, "Minute1"), ShownDigit(engine, "Minute2")};
}

void TapArrow(Engine& engine, const std::string& arrow, int times) {
  for (int i = 0; i < times; ++i)
    TapWhere(engine, kClock + arrow);
}

void EnterTime(Engine& engine, int hour, int minute) {
  TapArrow(engine, "Hour1Up", hour / 10);
  TapArrow(engine, "Hour2Up", hour % 10);
  TapArrow(engine, "Minute1Up", minute / 10);
  TapArrow(engine, "Minute2Up", minute % 10);
}

}  // namespace tales::testing
