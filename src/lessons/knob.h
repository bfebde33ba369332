#pragma once
// The knob of a video's progress bar: the pointer pressed on it, held and let go reach the
// player it names.

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"

namespace tales {

class MyVideoPlayer;

class Knob : public Component {
 public:
  ObjectRef videoPlayer;

  void OnStart() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  static void Describe(TypeBuilder<Knob>& type);

 private:
  ComponentRef<MyVideoPlayer> videoPlayerScript;
};

}  // namespace tales
