/*
 * Runs a video lesson. In normal play OnUpdate moves the bar and knob to match the current frame
 * and turns taps on the buttons into play or pause; while the knob is dragged the flow reverses
 * and the knob sets the bar, then the video. The press has to come before the drag and release,
 * since it stores the limits they use. knobIsDragging and videoIsJumping keep OnUpdate from moving
 * the bar during a drag and while the video settles afterwards.
 */
#include "lessons/my_video_player.h"

#include "base/log.h"
#include "engine/engine.h"
#include "lessons/knob.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "physics2d/colliders.h"
#include "services/prefs.h"
#include "ui/camera.h"
#include "ui/sprite_renderer.h"
#include "video/video_player.h"

namespace tales {
namespace {

// After a release the bar keeps the knob's place this long while the video settles on it.
constexpr double kSettleSeconds = 2;

}  // namespace

void MyVideoPlayer::OnStart() {
  // The height the knob is put back to while it is dragged, so that it moves only sideways.
  knobPosY = knob->transform.localPosition.y;
  videoPlayer = gameObject().GetComponent<VideoPlayer>();
  const Language language = ReadStoredLanguage(engine().Service<PreferenceStore>()).language;
  videoPlayer->cannotPlayCaption = texts::kVideoCannotPlay.In(language);
  SetActive(btnPause, true);
  SetActive(btnPlay, false);
  videoPlayer->SetFrame(100);
  const auto* background = progressBarBG->GetComponent<SpriteRenderer>();
  // This is the sprite's own width, without the scale of its object. With no sprite it is 0, and
  // the knob then stays at the start of the bar.
  progressBarWidth = background->sprite ? background->sprite->size.x : 0;
}

void MyVideoPlayer::OnUpdate() {
  // A lesson that has played to its end shows play, so one tap plays it again from the start.
  if (videoIsPlaying && !videoPlayer->isPlaying() && !videoPlayer->failed()) VideoStop();
  const long frameCount = videoPlayer->frameCount();
  // The frame count is the divisor below, so the bar stays put while it is 0.
  if (!knobIsDragging && !videoIsJumping && frameCount != 0) {
    // Frame 50 of 200 gives c = 0.25; with a width of 8 the bar's scale becomes 2 and the knob
    // sits 2 to the right of the bar's position.
    float c = static_cast<float>(videoPlayer->frame()) / static_cast<float>(frameCount);
    // The scale serves as a length, so bar and knob agree only if the bar's sprite is 1 unit wide
    // and grows from its left edge.
    progressBar->transform.localScale = {c * progressBarWidth, progressBar->transform.localScale.y,
                                         0};
    knob->transform.localPosition = {progressBar->transform.localPosition.x + c * progressBarWidth,
                                     knob->transform.localPosition.y, 0};
  }

  const PointerInput& input = engine().input();
  // Only the frame in which the press begins counts, so holding the pointer down does not toggle
  // again and again.
  if (!input.pressedThisFrame()) return;
  Camera* camera = Camera::main(engine());
  if (camera == nullptr) return;
  Collider2D* hit = engine().Service<Physics2D>().OverlapPoint(
      camera->ScreenToWorldPoint(input.screenPosition()).xy());
  if (hit == nullptr) return;
  const std::string& tag = hit->gameObject().tag;
  // The buttons are told apart by tag. With one tag for both, the two tests would pass and the
  // second toggle would undo the first, which is why Validate asks for different tags.
  if (tag == btnPause->tag) BtnPlayVideo();
  if (tag == btnPlay->tag) {
    Log("playBtn");
    BtnPlayVideo();
  }
}

void MyVideoPlayer::BtnPlayVideo() {
  if (videoIsPlaying)
    VideoStop();
  else
    VideoPlay();
}

// videoIsPlaying records what was asked for; OnUpdate compares it with the player's own state to
// notice that the video has ended.
void MyVideoPlayer::VideoPlay() {
  videoIsPlaying = true;
  videoPlayer->Play();
  SetActive(btnPause, true);
  SetActive(btnPlay, false);
}

void MyVideoPlayer::VideoStop() {
  videoIsPlaying = false;
  videoPlayer->Pause();
  SetActive(btnPause, false);
  SetActive(btnPlay, true);
}

// Pausing keeps the video still under the drag. The limits are in the knob's local coordinates: a
// bar at 2 with a width of 8 lets it run from 2 to 10.
void MyVideoPlayer::KnobOnPressDown() {
  VideoStop();
  minKnobX = progressBar->transform.localPosition.x;
  maxKnobX = minKnobX + progressBarWidth;
}

void MyVideoPlayer::KnobOnDrag() {
  knobIsDragging = true;
  // This stays set after the release, until ClearJumpingLater clears it.
  videoIsJumping = true;
  Camera* camera = Camera::main(engine());
  if (camera == nullptr) return;
  Vec3 point = camera->ScreenToWorldPoint(engine().input().screenPosition());
  // The world position is set first so that the local x can be read back from it; that x is then
  // clamped to the bar and the height restored.
  knob->SetWorldPosition({point.x, point.y, 0});
  newKnobX = knob->transform.localPosition.x;
  if (newKnobX > maxKnobX) newKnobX = maxKnobX;
  if (newKnobX < minKnobX) newKnobX = minKnobX;
  knob->transform.localPosition = {newKnobX, knobPosY, 0};
  CalcKnobSimpleValue();
  progressBar->transform.localScale = {simpleKnobValue * progressBarWidth,
                                       progressBar->transform.localScale.y, 0};
}

void MyVideoPlayer::KnobOnRelease() {
  knobIsDragging = false;
  // Worked out again here because a press and release without a drag would otherwise jump to the
  // value of an earlier drag.
  CalcKnobSimpleValue();
  VideoPlay();
  VideoJump();
  StartRoutine(ClearJumpingLater());
}

// Turns the knob's place into a share of the bar: with limits 2 and 10, a knob at 4 gives 2 / 8 =
// 0.25.
void MyVideoPlayer::CalcKnobSimpleValue() {
  maxKnobValue = maxKnobX - minKnobX;
  knobValue = knob->transform.localPosition.x - minKnobX;
  // A bar of no length has its knob at the start.
  simpleKnobValue = maxKnobValue != 0 ? knobValue / maxKnobValue : 0;
}

// The share from CalcKnobSimpleValue picks the frame, with fractions cut off: 0.25 of 200 frames
// is frame 50, and 0.25 of 150 is frame 37.
void MyVideoPlayer::VideoJump() {
  videoPlayer->SetFrame(
      static_cast<long>(simpleKnobValue * static_cast<float>(videoPlayer->frameCount())));
}

void MyVideoPlayer::SetVideoIsJumpingToFalse() {
  videoIsJumping = false;
}

Routine MyVideoPlayer::ClearJumpingLater() {
  co_await WaitSeconds(kSettleSeconds);
  SetVideoIsJumpingToFalse();
}

void MyVideoPlayer::Validate(std::vector<std::string>& problems) const {
  // OnStart and OnUpdate use the player, the knob, the bar, its background and the buttons without
  // testing them, so the scene has to supply them all.
  if (gameObject().GetComponent<VideoPlayer>() == nullptr)
    problems.push_back("no VideoPlayer on the same object");
  const std::pair<const char*, const ObjectRef*> refs[] = {
      {"cinemaPlane", &cinemaPlane}, {"btnPlay", &btnPlay},
      {"btnPause", &btnPause},       {"knob", &knob},
      {"progressBar", &progressBar}, {"progressBarBG", &progressBarBG}};
  for (const auto& [name, ref] : refs)
    if (!*ref) problems.push_back(std::string("no ") + name);
  // Taps are found by asking the physics which collider lies under the pointer, so a button
  // without one could not be hit.
  for (const ObjectRef* button : {&btnPlay, &btnPause})
    if (*button && (*button)->GetComponent<Collider2D>() == nullptr)
      problems.push_back((*button)->name + ": a button needs a 2D collider");
  if (btnPlay && btnPause && btnPlay->tag == btnPause->tag)
    problems.push_back("btnPlay and btnPause need tags of their own");
  if (knob &&
      (knob->GetComponent<Collider2D>() == nullptr || knob->GetComponent<Knob>() == nullptr))
    problems.push_back(knob->name + ": the knob needs a 2D collider and a Knob");
  // The sprite of the background gives progressBarWidth, on which the bar's length and the knob's
  // range depend.
  if (progressBarBG) {
    const auto* background = progressBarBG->GetComponent<SpriteRenderer>();
    if (background == nullptr || !background->sprite)
      problems.push_back(progressBarBG->name + ": the bar's background needs a sprite");
  }
}

void MyVideoPlayer::Describe(TypeBuilder<MyVideoPlayer>& type) {
  type.Help("A video lesson: its play and pause buttons and the progress bar with its knob.")
      .Field("cinemaPlane", &MyVideoPlayer::cinemaPlane)
      .Field("btnPlay", &MyVideoPlayer::btnPlay)
      .Field("btnPause", &MyVideoPlayer::btnPause)
      .Field("knob", &MyVideoPlayer::knob)
      .Field("progressBar", &MyVideoPlayer::progressBar)
      .Field("progressBarBG", &MyVideoPlayer::progressBarBG)
      .Method("KnobOnPressDown", &MyVideoPlayer::KnobOnPressDown)
      .Method("KnobOnDrag", &MyVideoPlayer::KnobOnDrag)
      .Method("KnobOnRelease", &MyVideoPlayer::KnobOnRelease)
      .Method("SetVideoIsJumpingToFalse", &MyVideoPlayer::SetVideoIsJumpingToFalse);
}

// The flags are listed independently: during a drag the text is "paused, dragging, jumping", and
// just after the release "playing, jumping".
std::string MyVideoPlayer::DumpState() const {
  std::string state = videoIsPlaying ? "playing" : "paused";
  if (knobIsDragging) state += ", dragging";
  if (videoIsJumping) state += ", jumping";
  return state;
}

}  // namespace tales
