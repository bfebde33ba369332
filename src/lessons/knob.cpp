/*
 * Relays presses, drags and releases on the knob to the video player. The event data is not used,
 * because the player reads the pointer position from the engine's input itself.
 */
#include "lessons/knob.h"

#include "lessons/my_video_player.h"

namespace tales {

void Knob::OnStart() {
  // The handlers go through this reference, and they do nothing when it yields no player.
  videoPlayerScript = ComponentRef<MyVideoPlayer>(videoPlayer);
}

void Knob::OnPointerDown(const PointerEvent& /*event*/) {
  if (MyVideoPlayer* player = videoPlayerScript.get()) player->KnobOnPressDown();
}

void Knob::OnPointerDrag(const PointerEvent& /*event*/) {
  if (MyVideoPlayer* player = videoPlayerScript.get()) player->KnobOnDrag();
}

void Knob::OnPointerUp(const PointerEvent& /*event*/) {
  if (MyVideoPlayer* player = videoPlayerScript.get()) player->KnobOnRelease();
}

void Knob::Describe(TypeBuilder<Knob>& type) {
  type.Help("The knob of a video lesson's progress bar: drag it to move through the video.")
      .Field("videoPlayer", &Knob::videoPlayer);
}

}  // namespace tales
