#pragma once
// Turns the window's mouse and touch events into the engine's pointer. The engine reads the
// pointer once a frame, so changes queue up and reach it one a frame: a click whose press and
// release arrive together is still a press and then a release.

#include <deque>

#include "base/math.h"
#include "engine/input.h"
#include "render/renderer.h"

namespace tales::app {

class PointerFeed {
 public:
  // Window positions in window units from the top-left, mapped through the layout in force.
  void SetLayout(const Letterbox& layout) { layout_ = layout; }
  void Press(Vec2 windowPosition);
  void Move(Vec2 windowPosition);
  void Release(Vec2 windowPosition);

  // Once a frame, before the engine steps.
  void Report(PointerInput& input);

 private:
  struct Change {
    bool down;
    Vec2 position;
  };
  Letterbox layout_;
  std::deque<Change> pending_;
  bool down_ = false;
  Vec2 latest_;  // the newest position, whatever is pending
};

}  // namespace tales::app
