#include "ui/pointer.h"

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
    const PointerInput& input = engine_.input();
    if (!input.pressedThisFrame() && !input.held() && !input.releasedThisFrame()) return;
    Camera* camera = Camera::main(engine_);
    if (camera == nullptr) return;
    PointerEvent event{input.screenPosition(), camera->ScreenToWorldPoint(input.screenPosition())};
    Vec2 at = event.worldPosition.xy();
    if (input.pressedThisFrame()) Press(at, event);
    if (GameObject* object = pressed_.get()) {
      if (input.held() && !input.pressedThisFrame())
        NotifyComponents(*object, [&](Component& c) { c.OnPointerDrag(event); });
      if (input.releasedThisFrame())
        NotifyComponents(*object, [&](Component& c) { c.OnPointerUp(event); });
    }
    if (input.releasedThisFrame()) Release(at);
  }

 private:
  void Press(Vec2 at, const PointerEvent& event) {
    pressed_ = {};
    pressedButton_ = {};
    auto buttons = ButtonsAt(engine_, at);
    if (!buttons.empty()) {
      pressedButton_ = buttons.front()->gameObject().ref();
      return;
    }
    if (Collider2D* hit = engine_.Service<Physics2D>().OverlapPoint(at)) {
      pressed_ = hit->gameObject().ref();
      NotifyComponents(hit->gameObject(), [&](Component& c) { c.OnPointerDown(event); });
    }
  }

  void Release(Vec2 at) {
    GameObject* button = pressedButton_.get();
    pressed_ = {};
    pressedButton_ = {};
    if (button == nullptr) return;
    auto buttons = ButtonsAt(engine_, at);
    if (!buttons.empty() && &buttons.front()->gameObject() == button) TapObject(*button);
  }

  Engine& engine_;
  ObjectRef pressed_;        // the collider object the pointer went down on
  ObjectRef pressedButton_;  // the button it went down on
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
