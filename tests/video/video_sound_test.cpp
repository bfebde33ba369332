// The sound of a video as the mixer plays it: what the output hears, next to where the picture
// stood when the output asked for it.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"
#include "sound/sound.h"
#include "support/scoped_env.h"
#include "support/video_files.h"
#include "video/video_player.h"
#include "video_world.h"

namespace tales {
namespace {

constexpr double kToneStep = 0.4;
constexpr int kFrames = 100;  // 4 seconds
// How far the heard sound may be from the picture: the output's own slack before it skips or
// waits (0.1 s), a frame of the picture (0.04 s) and the step in which the clock was noted.
constexpr double kInStepSeconds = 0.16;
// Frames of 1/60 s after a change or a seek in which the sound may still be on its way.
constexpr int kSettlingFrames = 15;
// Below this every sample counts as silence.
constexpr int kQuiet = 64;

enum class Expect { Heard, Silent, Unsure };

struct Output {
  int rate = 0;
  std::size_t channels = 0;

  double Seconds(const std::vector<std::int16_t>& samples) const {
    return static_cast<double>(samples.size() / channels) / rate;
  }
  // The pitch of the first channel, from how often it crosses zero.
  double Pitch(const std::vector<std::int16_t>& samples) const {
    int crossings = 0;
    for (std::size_t at = channels; at < samples.size(); at += channels)
      if ((samples[at - channels] < 0) != (samples[at] < 0)) ++crossings;
    return crossings / 2.0 / Seconds(samples);
  }
};

// The output's mixed buffers, each with where the picture stood when it was mixed. The output
// and the frames go in step: the output's thread waits after a buffer until the frames have
// caught up with the sound it mixed, and the frames wait for the output to catch up with them,
// so however the machine is loaded neither runs ahead of the other by more than a buffer.
class Listener {
 public:
  struct Buffer {
    Expect expect = Expect::Unsure;
    double pictureSeconds = 0;
    std::vector<std::int16_t> samples;
  };

  Listener() {
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &channels_);
    Mix_SetPostMix(&Listener::Hear, this);
  }
  ~Listener() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    stepped_.notify_all();
    Mix_SetPostMix(nullptr, nullptr);
  }

  // What the next buffers should sound like.
  void Expecting(Expect expect, double pictureSeconds) {
    std::lock_guard lock(mutex_);
    expect_ = expect;
    pictureSeconds_ = pictureSeconds;
  }

  // Lets the output run on its own, for a change that needs the output's lock, which it holds
  // while it waits; the frames then start again from where the output is.
  template <class Action>
  void Unstepped(Action&& change) {
    {
      std::lock_guard lock(mutex_);
      free_ = true;
    }
    stepped_.notify_all();
    change();
    std::lock_guard lock(mutex_);
    free_ = false;
    framesSeconds_ = mixedSeconds_;
  }

  // The frames have run `seconds` more; returns once the output has mixed up to them.
  void Stepped(double seconds) {
    std::unique_lock lock(mutex_);
    framesSeconds_ += seconds;
    stepped_.notify_all();
    // Only a guard against a stopped output; it is never what ends the wait.
    stepped_.wait_for(lock, std::chrono::seconds(30),
                      [&] { return mixedSeconds_ >= framesSeconds_ - kLeadSeconds; });
  }

  std::vector<Buffer> Take() {
    std::lock_guard lock(mutex_);
    return std::move(buffers_);
  }

  Output output() const { return {rate_, static_cast<std::size_t>(channels_)}; }

 private:
  // How far one side may run ahead of the other: a frame and a bit.
  static constexpr double kLeadSeconds = 0.02;

  static void Hear(void* self, Uint8* stream, int bytes) {
    auto& listener = *static_cast<Listener*>(self);
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    std::unique_lock lock(listener.mutex_);
    if (listener.closing_) return;
    listener.buffers_.push_back(
        {listener.expect_, listener.pictureSeconds_,
         std::vector<std::int16_t>(samples, samples + bytes / sizeof(std::int16_t))});
    listener.mixedSeconds_ +=
        static_cast<double>(bytes / sizeof(std::int16_t)) / listener.channels_ / listener.rate_;
    listener.stepped_.notify_all();
    listener.stepped_.wait_for(lock, std::chrono::seconds(30), [&] {
      return listener.closing_ || listener.free_ ||
             listener.framesSeconds_ >= listener.mixedSeconds_ - kLeadSeconds;
    });
  }

  int rate_ = 0;
  int channels_ = 0;
  std::mutex mutex_;
  std::condition_variable stepped_;
  Expect expect_ = Expect::Unsure;
  double pictureSeconds_ = 0;
  double framesSeconds_ = 0;
  double mixedSeconds_ = 0;
  bool closing_ = false;
  bool free_ = false;
  std::vector<Buffer> buffers_;
};

int Loudest(const std::vector<std::int16_t>& samples) {
  int loudest = 0;
  for (std::int16_t sample : samples)
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  return loudest;
}

class VideoSound : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(OpenAudioDevice());
    testing::MakeNumberedVideo(
        world.dir / "tone.webm",
        {.frames = kFrames, .withSound = true, .toneStepSeconds = kToneStep});
    world.LoadScene("Cinema", R"({"videos": {"clip": {"file": "tone.webm"}}, "objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [
          {"type": "Camera", "orthographicSize": 5}]},
        {"name": "Player", "components": [{"type": "VideoPlayer", "clip": "clip",
          "size": [16, 9], "playOnAwake": false}]}]})");
    player = world.engine.Find("Player")->GetComponent<VideoPlayer>();
    ASSERT_TRUE(world.StepUntil([&] { return player->isPrepared(); }));
  }

  void TearDown() override {
    listener.reset();
    world.LoadScene("Quiet", R"({"objects": []})");
    world.Step();
    CloseAudioDevice();
  }

  double PictureSeconds() const {
    if (player == nullptr) return 0;
    return static_cast<double>(player->frame()) / testing::kNumberedFramesPerSecond;
  }

  // Steps `seconds` of frames in step with the output, noting after each where the picture is.
  // The sound may start up to kSettlingFrames after the picture did: a seek throws away what
  // was decoded ahead.
  void Run(double seconds, Expect expect) {
    int settled = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      world.engine.Step(1.0 / 60);
      const bool seeking = player != nullptr && player->isSeeking();
      settled = seeking ? 0 : settled + 1;
      const bool sure = settled > (expect == Expect::Heard ? kSettlingFrames : 0);
      listener->Expecting(sure ? expect : Expect::Unsure, PictureSeconds());
      listener->Stepped(1.0 / 60);
    }
  }

  // Changes what plays; the buffers mixed meanwhile may be either.
  template <class Action>
  void Change(Action&& change) {
    listener->Expecting(Expect::Unsure, PictureSeconds());
    listener->Unstepped(change);
  }

  testing::ScopedEnv env;
  testing::VideoWorld world;
  VideoPlayer* player = nullptr;
  std::optional<Listener> listener;
};

TEST_F(VideoSound, TheMixerPlaysTheSoundThatGoesWithThePictureAndNothingWhileItIsStopped) {
  LogCapture log;
  listener.emplace();
  Run(0.2, Expect::Silent);  // prepared, not playing
  Change([&] { player->Play(); });
  Run(1.3, Expect::Heard);
  Change([&] { player->SetFrame(70); });  // 2.8 s, backwards and forwards across steps
  Run(0.5, Expect::Heard);
  Change([&] { player->SetFrame(10); });
  Run(0.5, Expect::Heard);
  Change([&] { player->Pause(); });
  Run(0.4, Expect::Silent);
  Change([&] { player->Play(); });
  Run(0.4, Expect::Heard);
  Change([&] { world.engine.time().timeScale = 0; });
  Run(0.4, Expect::Silent);
  Change([&] { world.engine.time().timeScale = 1; });
  Run(0.4, Expect::Heard);
  Change([&] { world.engine.Service<AudioListener>().SetPause(true); });
  Run(0.4, Expect::Silent);
  Change([&] { world.engine.Service<AudioListener>().SetPause(false); });
  Run(0.4, Expect::Heard);
  Change([&] {
    world.LoadScene("Quiet", R"({"objects": []})");
    player = nullptr;
  });
  Run(0.4, Expect::Silent);
  const std::vector<Listener::Buffer> buffers = listener->Take();
  const Output output = listener->output();
  listener.reset();

  int heard = 0, silent = 0;
  for (const Listener::Buffer& buffer : buffers) {
    const double at = buffer.pictureSeconds;
    switch (buffer.expect) {
      case Expect::Unsure:
        break;
      case Expect::Silent:
        EXPECT_LT(Loudest(buffer.samples), kQuiet) << "with the picture at " << at;
        ++silent;
        break;
      case Expect::Heard: {
        // At the ends of the video the output may wait or pad with silence.
        if (at < kInStepSeconds || at > kFrames / 25.0 - kInStepSeconds) break;
        const double pitch = output.Pitch(buffer.samples);
        const double lowest = testing::ToneAt(at - kInStepSeconds, kToneStep);
        const double highest =
            testing::ToneAt(at + kInStepSeconds + output.Seconds(buffer.samples), kToneStep);
        EXPECT_GE(pitch, lowest - 60) << "with the picture at " << at;
        EXPECT_LE(pitch, highest + 60) << "with the picture at " << at;
        ++heard;
        break;
      }
    }
  }
  // The output asks about every 23 ms; most of the 4.5 s of playing was checked.
  EXPECT_GT(heard, 40);
  EXPECT_GT(silent, 40);
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tales
