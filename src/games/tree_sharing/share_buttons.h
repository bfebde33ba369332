#pragma once
// The share buttons of the two seasonal scenes. Each tap starts a routine that waits for a frame,
// takes a picture of the screen at the end of the next frame and shares it (see screen_share.h).
// The tree's button keeps the exit button, the active object "ExitBtn", out of its picture.

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace tales {

class SharePineTree : public Component {
 public:
  void SharePineTreeClick();
  static void Describe(TypeBuilder<SharePineTree>& type);

 private:
  Routine Capture();
  ObjectRef button;
};

class ShareSnowman : public Component {
 public:
  void ShareSnowmanClick();
  static void Describe(TypeBuilder<ShareSnowman>& type);

 private:
  Routine Capture();
};

}  // namespace tales
