#include "video/video_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/real_clock.h"
#include "sound/sound.h"
#include "video/video_decoder.h"

namespace tales {
namespace {

// Real seconds a stepped frame waits for the decoder at most; a file that stops giving pictures
// is not waited for again.
constexpr double kLongestStepWait = 2;

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
  Close();
}

void VideoPlayer::Play() {
  if (failed()) return;
  if (ended_) Seek(0);
  playing_ = true;
}

void VideoPlayer::Pause() {
  playing_ = false;
}

long VideoPlayer::frame() const {
  return wantedFrame_ >= 0 ? wantedFrame_ : shownFrame_;
}

void VideoPlayer::SetFrame(long frame) {
  if (!prepared_) {
    if (!failed()) wantedFrame_ = std::max(frame, 0L);
    return;
  }
  if (frameCount() == 0) return;
  Seek(std::clamp(frame, 0L, frameCount() - 1));
}

long VideoPlayer::frameCount() const {
  return prepared_ ? decoder_->index().count() : 0;
}

double VideoPlayer::length() const {
  return prepared_ ? decoder_->index().Length() : 0;
}

void VideoPlayer::OnEnable() {
  Open();
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
  Close();
  playing_ = false;
}

void VideoPlayer::Open() {
  Close();
  ended_ = false;
  clock_ = 0;
  lap_ = 0;
  generation_ = 0;
  shownFrame_ = 0;
  wantedFrame_ = -1;
  stalled_ = false;
  failed_ = false;
  if (!clip) return;
  decoder_ = std::make_unique<video::VideoDecoder>(clip->file, OutputStreamFormat());
}

void VideoPlayer::Close() {
  // The sound output asks the decoder for samples until the stream is stopped.
  sound_.Stop();
  shown_.reset();
  decoder_.reset();
  picture_ = {};
  prepared_ = false;
}

void VideoPlayer::OnUpdate() {
  if (!decoder_) return;
  AwaitInSteppedTime();
  if (!prepared_) Prepare();
  if (!prepared_ || frameCount() == 0) return;
  Advance();
  AwaitInSteppedTime();
  if (decoder_->state() == video::VideoDecoder::State::Failed) return Fail();
  ShowDue();
  const GameTime& time = engine().time();
  bool heard = playing_ && wantedFrame_ < 0 && time.timeScale == 1 &&
               !engine().Service<AudioListener>().pause();
  decoder_->SetClock({generation_, lap_, clock_, heard});
  sound_.SetVolume(volume);
}

void VideoPlayer::AwaitInSteppedTime() {
  // With a real clock, frames wait for nobody; stepped faster than real time (tests, headless
  // runs), each frame waits for the file and the picture it is due to show, so what shows at a
  // frame does not depend on how quickly the steps came.
  if (engine().FindService<RealClock>() != nullptr || stalled_) return;
  if (!prepared_) {
    stalled_ = !decoder_->AwaitOpen(kLongestStepWait);
    return;
  }
  if (frameCount() == 0) return;
  if (!shown_ || wantedFrame_ >= 0) {
    stalled_ = !decoder_->AwaitDue(generation_, lap_, std::numeric_limits<double>::infinity(),
                                   kLongestStepWait);
    return;
  }
  const bool due = playing_ && shownFrame_ + 1 < frameCount() &&
                   decoder_->index().SecondsOf(shownFrame_ + 1) <= clock_ + video::kDueSlackSeconds;
  if (due) stalled_ = !decoder_->AwaitDue(generation_, lap_, clock_, kLongestStepWait);
}

void VideoPlayer::Prepare() {
  switch (decoder_->state()) {
    case video::VideoDecoder::State::Opening:
      return;
    case video::VideoDecoder::State::Failed:
      return Fail();
    case video::VideoDecoder::State::Ready:
      break;
  }
  prepared_ = true;
  if (frameCount() == 0) {
    wantedFrame_ = -1;
    return;
  }
  decoder_->SetLooping(isLooping);
  if (wantedFrame_ >= 0) Seek(std::min(wantedFrame_, frameCount() - 1));
  video::VideoDecoder* decoder = decoder_.get();
  sound_.Start([decoder](std::span<std::int16_t> samples) { decoder->FillSound(samples); }, volume,
               engine().Service<AudioListener>());
}

void VideoPlayer::Fail() {
  Log("Cannot play the video " + clip->name + ": " + decoder_->problem());
  failed_ = true;
  Close();
  playing_ = false;
  wantedFrame_ = -1;
}

void VideoPlayer::Advance() {
  // A seek holds the clock until its frame shows, so playing goes on from exactly there.
  if (!playing_ || wantedFrame_ >= 0) return;
  const video::FrameIndex& index = decoder_->index();
  clock_ += engine().time().deltaTime;
  // A picture more than a frame late holds the clock, and the end waits for the last: where
  // decoding falls behind (a slow device, or a headless run far quicker than real time) the
  // lesson slows down rather than skipping what it shows.
  const long last = index.count() - 1;
  if (!shown_ || shownFrame_ < last)
    clock_ = std::min(clock_, index.SecondsOf(std::min(shown_ ? shownFrame_ + 2 : 1, last)));
  double length = index.Length();
  if (clock_ < length) return;
  if (isLooping) {
    lap_ += static_cast<int>(clock_ / length);
    clock_ = std::fmod(clock_, length);
  } else {
    clock_ = length;
    playing_ = false;
    ended_ = true;
  }
}

void VideoPlayer::ShowDue() {
  std::unique_ptr<video::DecodedPicture> due = decoder_->TakeDue(generation_, lap_, clock_);
  if (!due && (!shown_ || wantedFrame_ >= 0)) due = decoder_->TakeFirst(generation_);
  if (!due) return;
  decoder_->Recycle(std::move(shown_));
  shown_ = std::move(due);
  shownFrame_ = shown_->frame;
  wantedFrame_ = -1;
  picture_ = shown_->picture.View(NewPictureVersion());
}

void VideoPlayer::Seek(long frame) {
  ++generation_;
  lap_ = 0;
  clock_ = decoder_->index().SecondsOf(frame);
  wantedFrame_ = frame;
  ended_ = false;
  decoder_->Seek(frame, generation_);
}

void VideoPlayer::Draw(DrawList& list) const {
  const GameObject& object = gameObject();
  Vec2 center = object.WorldPosition().xy();
  Vec3 scale = object.WorldScale();
  Vec2 half{std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2};
  Rect plane{center - half, center + half};
  list.Add(ShapeCommand{SpriteShape::Rectangle, {0, 0, 0, 1}, plane, {}});
  if (shown_ && picture_.width > 0 && picture_.height > 0) {
    // The picture keeps its aspect: bars of the plane's black fill the rest.
    float aspect = static_cast<float>(picture_.width) / static_cast<float>(picture_.height);
    Vec2 shownHalf = half;
    if (half.x / half.y > aspect)
      shownHalf.x = half.y * aspect;
    else
      shownHalf.y = half.x / aspect;
    list.Add(PixelsCommand{&picture_, {1, 1, 1, 1}, {center - shownHalf, center + shownHalf}});
  }
  if (failed())
    list.Add(TextCommand{.text = cannotPlayCaption,
                         .color = {1, 1, 1, 1},
                         .box = plane,
                         .fontSize = 36,
                         .scale = 1,
                         .alignment = TextAlignment::Center,
                         .wrap = true});
}

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& type) {
  type.Help("Plays a video on its object's plane, with its sound, following game time.")
      .Field("clip", &VideoPlayer::clip)
      .Field("size", &VideoPlayer::size)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("volume", &VideoPlayer::volume)
      .Field("sortingLayerName", &VideoPlayer::sortingLayerName)
      .Field("sortingOrder", &VideoPlayer::sortingOrder)
      .Method("Play", &VideoPlayer::Play)
      .Method("Pause", &VideoPlayer::Pause);
}

std::string VideoPlayer::DumpState() const {
  std::string state = "video " + (clip ? clip->name : std::string("none"));
  if (failed()) return state + " cannot be played";
  state += " frame " + std::to_string(frame()) + " of " + std::to_string(frameCount());
  return state + (playing_ ? " playing" : " paused");
}

}  // namespace tales
