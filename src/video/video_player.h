#pragma once
// The engine's video player: plays a video clip on its object's plane, the picture fitted into
// `size` with its aspect kept and the sound through the sound output in step with it: the sound
// is dropped or padded to the picture's clock. Playback follows scaled game time, so the global
// time scale (and the in-tale menu's pause) stops it, and waits for pictures decoded late. A
// file that cannot be played logs one line and shows the caption it was handed on the plane; the
// scene goes on.
// Decoding runs on a thread of its own while the player is switched on, and ends with it. It
// knows no lesson: a masterclass's controls are `MyVideoPlayer`'s (lessons/), which drives it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/draw_list.h"
#include "engine/drawable.h"
#include "engine/type_registry.h"
#include "sound/sound_stream.h"

namespace tales {

namespace video {
class VideoDecoder;
struct DecodedPicture;
}  // namespace video

class VideoPlayer : public Drawable {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  VideoRef clip;
  Vec2 size{16, 9};         // the plane, in world units
  bool isLooping = false;   // at the end: starts again, or stops on the last frame
  bool playOnAwake = true;  // plays whenever the player is switched on
  float volume = 1;         // 0 to 1
  // What the plane says when the file cannot be played, in the child's language: the lesson
  // around the player hands it in.
  std::string cannotPlayCaption;

  void Play();
  void Pause();
  bool isPlaying() const { return playing_; }
  // The frame showing, or the one a seek is on its way to.
  long frame() const;
  // Shows `frame` exactly, playing on from it if playing; clamped to the video's frames. Before
  // the file is open, the frame is kept until it is.
  void SetFrame(long frame);
  // 0 until the file is open, and for a video without frames.
  long frameCount() const;
  double length() const;
  // The file is open and its frames are counted.
  bool isPrepared() const { return prepared_; }
  // A frame was set and is not showing yet.
  bool isSeeking() const { return wantedFrame_ >= 0; }
  // The file could not be played; the caption shows on the plane.
  bool failed() const { return failed_; }
  // What the plane says instead of the video; "" while it can play.
  std::string message() const { return failed_ ? cannotPlayCaption : std::string(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void Draw(DrawList& list) const override;

  static void Describe(TypeBuilder<VideoPlayer>& type);
  std::string DumpState() const override;

 private:
  void Open();
  void Close();
  void Prepare();
  // Logs why the file cannot play and shows the caption in its place.
  void Fail();
  void Advance();
  void AwaitInSteppedTime();
  void StartSound();
  void ShowDue();
  void Seek(long frame);

  std::unique_ptr<video::VideoDecoder> decoder_;
  std::unique_ptr<video::DecodedPicture> shown_;
  PixelPicture picture_;
  SoundStream sound_;
  bool prepared_ = false;
  bool playing_ = false;
  bool ended_ = false;  // stopped on the last frame
  double clock_ = 0;    // seconds into the video on the current lap
  int lap_ = 0;
  std::uint64_t generation_ = 0;  // of the last seek
  long shownFrame_ = 0;
  long wantedFrame_ = -1;  // a seek not yet shown (or not yet sent, before the file is open)
  bool failed_ = false;
  bool stalled_ = false;  // the decoder kept a stepped frame waiting too long
};

}  // namespace tales
