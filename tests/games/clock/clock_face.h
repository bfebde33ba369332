#pragma once
// What a child does with the clock game on the screen: reads the time off the hands of the face
// that shows, and sets a time on the wheels by tapping their arrows.

#include <string>

#include "engine/engine.h"

namespace tales::testing {

struct ShownTime {
  int hour = 0;
  int minute = 0;
  std::string face;  // "DayClock" or "NightClock"
};

// Read from the hands of the face that shows under "ClockGameCanvas/Clock".
ShownTime ReadClock(const Engine& engine);
// What the four wheels show, as "HH:MM".
std::string ReadWheels(const Engine& engine);
// Taps the wheels' up arrows from 00:00 until they show `hour` and `minute`.
void EnterTime(Engine& engine, int hour, int minute);
// Taps an arrow ("Hour2Up") `times` times.
void TapArrow(Engine& engine, const std::string& arrow, int times);

}  // namespace tales::testing
