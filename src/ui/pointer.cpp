#include "ui/pointer.h"

#include <algorithm>

#include "engine/engine.h"
#include "physics2d/colliders.h"
#include "ui/camera.h"
#include "ui/widgets.h"

namespace tales {
namespace {

class PointerDispatch {
 public:
  explicit PointerDispatch(Engine& engine) : engine_(engine) {
    engine.SetPointerStep([this] { Step(); });
  }

  void Step() {
    // Hooks may report pointers of their own; this frame keeps the ones it began with.
    const std::vector<Pointer> pointers = engine_.input().pointers();
    // Finding the camera walks the scene, so a frame with no finger down does not look.
    Camera* camera = nullptr;
    for (const Pointer& pointer : pointers) {
      if (!pointer.pressedThisFrame() && !pointer.held() && !pointer.releasedThisFrame()) continue;
      if (camera == nullptr) camera = Camera::main(engine_);
      if (camera == nullptr) break;
      StepPointer(pointer, *camera);
    }
    std::erase_if(holds_, [](const Hold& hold) { return hold.ended; });
  }

 private:
  // What one pointer went down on, until it is lifted.
  struct Hold {
    PointerId pointer = kPrimaryPointer;
    ObjectRef object;  // the collider object
    ObjectRef button;
    bool ended = false;
  };

  void StepPointer(const Pointer& pointer, Camera& camera) {
    PointerEvent event{pointer.screenPosition, camera.ScreenToWorldPoint(pointer.screenPosition),
                       pointer.id};
    Vec2 at = event.worldPosition.xy();
    if (pointer.pressedThisFrame()) Press(pointer.id, at, event);
    Hold* hold = Find(pointer.id);
    if (hold == nullptr) return;
    if (GameObject* object = hold->object.get()) {
      if (pointer.held() && !pointer.pressedThisFrame())
        NotifyComponents(*object, [&](Component& c) { c.OnPointerDrag(event); });
      if (pointer.releasedThisFrame())
        NotifyComponents(*object, [&](Component& c) { c.OnPointerUp(event); });
    }
    if (pointer.releasedThisFrame()) Release(*hold, at);
  }

  void Press(PointerId pointer, Vec2 at, const PointerEvent& event) {
    Hold& hold = Take(pointer);
    // Buttons answer the primary pointer only, so two fingers never open two things at once.
    if (pointer == kPrimaryPointer) {
      auto buttons = ButtonsAt(engine_, at);
      if (!buttons.empty()) {
        hold.button = buttons.front()->gameObject().ref();
        return;
      }
    }
    Collider2D* hit = engine_.Service<Physics2D>().OverlapPoint(at);
    if (hit == nullptr || HeldByAnother(pointer, hit->gameObject())) return;
    hold.object = hit->gameObject().ref();
    NotifyComponents(hit->gameObject(), [&](Component& c) { c.OnPointerDown(event); });
  }

  void Release(Hold& hold, Vec2 at) {
    hold.ended = true;
    GameObject* button = hold.button.get();
    if (button == nullptr) return;
    auto buttons = ButtonsAt(engine_, at);
    if (!buttons.empty() && &buttons.front()->gameObject() == button) TapObject(*button);
  }

  Hold* Find(PointerId pointer) {
    auto found = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& hold) {
      return hold.pointer == pointer && !hold.ended;
    });
    return found == holds_.end() ? nullptr : &*found;
  }

  // A fresh hold for a pointer that went down; one it still had is forgotten.
  Hold& Take(PointerId pointer) {
    if (Hold* old = Find(pointer)) old->ended = true;
    Hold& added = holds_.emplace_back();
    added.pointer = pointer;
    return added;
  }

  bool HeldByAnother(PointerId pointer, const GameObject& object) const {
    return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& hold) {
      return hold.pointer != pointer && !hold.ended && hold.object.get() == &object;
    });
  }

  Engine& engine_;
  std::vector<Hold> holds_;
};

}  // namespace

void AddPointerDispatch(Services& services) {
  services.Make<PointerDispatch>();
}

void TapObject(GameObject& object) {
  NotifyComponents(object, [](Component& c) {
    if (c.enabled()) c.OnTap();
  });
}

}  // namespace tales
