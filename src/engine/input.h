#pragma once
// Pointer input: every pointer on the screen (the mouse, each finger) with its screen position.
// Pointer 0 is the primary one, the mouse or the first finger down; the short questions ask of it.

#include <vector>

#include "base/math.h"

namespace tales {

using PointerId = int;
inline constexpr PointerId kPrimaryPointer = 0;

struct Pointer {
  PointerId id = kPrimaryPointer;
  Vec2 screenPosition;
  bool down = false;
  bool wasDown = false;
  bool reportedDown = false;

  bool pressedThisFrame() const { return down && !wasDown; }
  bool held() const { return down; }
  bool releasedThisFrame() const { return !down && wasDown; }
};

class PointerInput {
 public:
  PointerInput() : pointers_(1) {}

  // The front end or a script reports each pointer before each frame.
  void Report(bool down, Vec2 screenPosition) { Report(kPrimaryPointer, down, screenPosition); }
  void Report(PointerId id, bool down, Vec2 screenPosition) {
    Pointer& pointer = Find(id);
    pointer.reportedDown = down;
    pointer.screenPosition = screenPosition;
  }

  bool pressedThisFrame() const { return pointers_.front().pressedThisFrame(); }
  bool held() const { return pointers_.front().held(); }
  bool releasedThisFrame() const { return pointers_.front().releasedThisFrame(); }
  Vec2 screenPosition() const { return pointers_.front().screenPosition; }

  // The primary pointer first, then every other one down or released this frame, oldest first.
  const std::vector<Pointer>& pointers() const { return pointers_; }

  // Called by the engine at the start of a frame.
  void BeginFrame() {
    for (Pointer& pointer : pointers_) {
      pointer.wasDown = pointer.down;
      pointer.down = pointer.reportedDown;
    }
    // A finger lifted a frame ago is gone; the primary pointer stays.
    std::erase_if(pointers_, [](const Pointer& p) {
      return p.id != kPrimaryPointer && !p.down && !p.wasDown && !p.reportedDown;
    });
  }

 private:
  Pointer& Find(PointerId id) {
    for (Pointer& pointer : pointers_)
      if (pointer.id == id) return pointer;
    Pointer& added = pointers_.emplace_back();
    added.id = id;
    return added;
  }

  std::vector<Pointer> pointers_;
};

}  // namespace tales
