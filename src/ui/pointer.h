#pragma once
// Where the pointer goes: a press lands on the top button under it, else on the top collider.
// The collider's object hears of the press, of every frame it is held (drag) and of the
// release; a button is tapped when the press is released over it.

namespace tales {

class GameObject;
class Services;

// One of the parts made with an engine: it reads the engine's pointer each frame, right after
// the input.
void AddPointerDispatch(Services& services);

// The tap of a button: OnTap on every enabled component of an active object.
void TapObject(GameObject& object);

}  // namespace tales
