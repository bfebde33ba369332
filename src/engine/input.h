#pragma once
// Pointer input: the primary button (mouse or first touch) and the pointer's screen position.

#include "base/math.h"

namespace tales {

class PointerInput {
 public:
  // The front end or a script reports the pointer before each frame.
  void Report(bool down, Vec2 screenPosition) {
    reportedDown_ = down;
    position_ = screenPosition;
  }

  bool pressedThisFrame() const { return down_ && !wasDown_; }
  bool held() const { return down_; }
  bool releasedThisFrame() const { return !down_ && wasDown_; }
  Vec2 screenPosition() const { return position_; }

  // Called by the engine at the start of a frame.
  void BeginFrame() {
    wasDown_ = down_;
    down_ = reportedDown_;
  }

 private:
  bool reportedDown_ = false;
  bool down_ = false;
  bool wasDown_ = false;
  Vec2 position_;
};

}  // namespace tales
