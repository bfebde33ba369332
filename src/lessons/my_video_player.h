#pragma once
// The lesson's player, the one a child works: a masterclass's video with its play/pause toggle
// and a progress bar whose knob scrubs through the video. It drives the engine's `VideoPlayer`
// (video/), which decodes and shows the picture on the same object, and hands it what the plane
// says, in the child's language, when the video cannot be shown; the knob's `Knob` forwards the
// knob's pointer events to it.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace tales {

class VideoPlayer;

class MyVideoPlayer : public Component {
 public:
  ObjectRef cinemaPlane;
  ObjectRef btnPlay;
  ObjectRef btnPause;
  ObjectRef knob;
  ObjectRef progressBar;
  ObjectRef progressBarBG;

  void KnobOnPressDown();
  void KnobOnDrag();
  void KnobOnRelease();

  void OnStart() override;
  void OnUpdate() override;
  void Validate(std::vector<std::string>& problems) const override;

  static void Describe(TypeBuilder<MyVideoPlayer>& type);
  std::string DumpState() const override;

 private:
  void CalcKnobSimpleValue();
  void VideoJump();
  void VideoPlay();
  void VideoStop();
  void BtnPlayVideo();
  void SetVideoIsJumpingToFalse();
  Routine ClearJumpingLater();

  float maxKnobValue = 0;
  float newKnobX = 0;
  float maxKnobX = 0;
  float minKnobX = 0;
  float knobPosY = 0;
  float simpleKnobValue = 0;
  float knobValue = 0;
  float progressBarWidth = 0;
  bool knobIsDragging = false;
  bool videoIsJumping = false;
  bool videoIsPlaying = false;
  VideoPlayer* videoPlayer = nullptr;
};

}  // namespace tales
