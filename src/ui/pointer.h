#pragma once
// Where the pointer goes: a press lands on the top button under it, else on the top collider.
// The collider's object hears of the press, of every frame it is held (drag) and of the
// release; a button is tapped when the press is released over it.

#include "base/math.h"
#include "engine/object_ref.h"

namespace tales {

class Engine;
class GameObject;
struct PointerEvent;

// One of the parts made with an engine: it reads the engine's pointer each frame, right after
// the input.
class PointerDispatch {
 public:
  explicit PointerDispatch(Engine& engine);
  PointerDispatch(const PointerDispatch&) = delete;
  PointerDispatch& operator=(const PointerDispatch&) = delete;

 private:
  void Step();
  void Press(Vec2 at, const PointerEvent& event);
  void Release(Vec2 at);

  Engine& engine_;
  ObjectRef pressed_;        // the collider object the pointer went down on
  ObjectRef pressedButton_;  // the button it went down on
};

// The tap of a button: OnTap on every enabled component of an active object.
void TapObject(GameObject& object);

}  // namespace tales
