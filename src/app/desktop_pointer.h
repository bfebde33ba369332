#pragma once
// Turns the window's mouse and touch events into the engine's pointers. The engine reads the
// pointers once a frame, so each pointer's changes queue up and reach it one a frame: a click
// whose press and release arrive together is still a press and then a release.

#include <cstdint>
#include <deque>
#include <vector>

#include "base/math.h"
#include "engine/input.h"
#include "render/renderer.h"

namespace tales::app {

class PointerFeed {
 public:
  // Window positions in window units from the top-left, mapped through the layout in force.
  void SetLayout(const Letterbox& layout) { layout_ = layout; }
  void Press(Vec2 windowPosition, PointerId pointer = kPrimaryPointer);
  void Move(Vec2 windowPosition, PointerId pointer = kPrimaryPointer);
  void Release(Vec2 windowPosition, PointerId pointer = kPrimaryPointer);

  // A finger down when none is, is the primary pointer; the others are numbered from 1.
  void PressFinger(std::int64_t finger, Vec2 windowPosition);
  void MoveFinger(std::int64_t finger, Vec2 windowPosition);
  void ReleaseFinger(std::int64_t finger, Vec2 windowPosition);

  // Once a frame, before the engine steps.
  void Report(PointerInput& input);

 private:
  struct Change {
    bool down;
    Vec2 position;
  };
  struct Track {
    PointerId pointer = kPrimaryPointer;
    std::deque<Change> pending;
    bool down = false;
    Vec2 latest;  // the newest position, whatever is pending
  };
  struct Finger {
    std::int64_t finger;
    PointerId pointer;
  };
  Track& TrackOf(PointerId pointer);
  const Finger* FindFinger(std::int64_t finger) const;

  Letterbox layout_;
  std::vector<Track> tracks_{Track{}};
  std::vector<Finger> fingers_;
};

}  // namespace tales::app
