/*
 * Plays generated clips through a VideoPlayer in a small scene and checks both the frame number it
 * reports and the picture drawn. The numbered clips give each frame a colour of its own, so a
 * pixel from the middle of the plane tells which frame is on show. A test writes its file into the
 * world's folder, loads a scene around it, steps until the player is prepared or has failed, and
 * only then plays, seeks or draws.
 */
#include "video/video_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "engine/real_clock.h"
#include "sound/sound.h"
#include "support/hang_guard.h"
#include "support/scoped_env.h"
#include "support/video_files.h"
#include "video_world.h"

namespace tales {
namespace {

namespace fs = std::filesystem;
using testing::FrameOfColor;
using testing::NumberedVideo;
using testing::Picture;

// A piece of JSON to be joined into the objects array of a scene, so it has no comma of its own.
// The white background keeps a black plane apart from the empty screen around it.
constexpr const char* kCamera =
    R"({"name": "Camera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#ffffff"}]})";

class Video : public ::testing::Test {
 protected:
  // A scene of the camera, a red square in the top-left corner and a player of `file` (in the
  // world's folder) on a 16 x 9 plane filling the middle of the screen.
  VideoPlayer& Load(const std::string& file, const std::string& fields = "") {
    // The extra fields are pasted in right after playOnAwake, so they have to begin with a comma.
    // A test that passes playOnAwake again as true writes the key twice and counts on the later
    // value winning.
    world.LoadScene("Cinema", std::string(R"({"videos": {"clip": {"file": ")") + file +
                                  R"("}}, "sprites": {"red": {"shape": "rectangle",
        "color": "#ff0000", "size": [0.5, 0.5]}}, "objects": [)" +
                                  kCamera + R"(,
        {"name": "Corner", "position": [-8.6, 4.7], "components": [
          {"type": "SpriteRenderer", "sprite": "red"}]},
        {"name": "Player", "components": [{"type": "VideoPlayer", "clip": "clip",
          "size": [16, 9], "playOnAwake": false)" +
                                  fields + "}]}]}");
    // The reference is good only while this scene is loaded. Another Load replaces the scene and
    // its player, so a test must be done with the first player by then.
    return *world.engine.Find("Player")->GetComponent<VideoPlayer>();
  }

  VideoPlayer& LoadNumbered(const NumberedVideo& video, const std::string& fields = "") {
    // The name depends on the container alone, so a second numbered clip of the same kind in one
    // test overwrites the first.
    const std::string name = "numbered." + video.container;
    testing::MakeNumberedVideo(world.dir / name, video);
    VideoPlayer& player = Load(name, fields);
    EXPECT_TRUE(world.StepUntil([&] { return player.isPrepared(); }));
    return player;
  }

  // The frame whose colour the middle of the plane shows, once the player shows what it was
  // asked for.
  int ShownFrame(VideoPlayer& player, const std::string& picture) {
    // The reported frame changes as soon as it is set, while the picture follows once it is
    // decoded. Drawing without this wait could catch the earlier picture.
    EXPECT_TRUE(world.StepUntil([&] { return !player.isSeeking(); }));
    const Picture shown = world.Draw(picture);
    return FrameOfColor(shown.At(shown.width / 2, shown.height / 2));
  }

  testing::VideoWorld world;
};

class VideoOfEachKind : public Video, public ::testing::WithParamInterface<std::string> {};

TEST_P(VideoOfEachKind, CountsItsFramesAndShowsExactlyTheFrameItIsSetTo) {
  VideoPlayer& player = LoadNumbered({.frames = 60, .container = GetParam()});
  EXPECT_EQ(player.frameCount(), 60);
  // 60 frames at 25 a second last 2.4 seconds.
  EXPECT_DOUBLE_EQ(player.length(), 2.4);
  struct Case {
    long set;
    long shown;
  };
  // Frames between key frames, backwards and forwards, and past both ends.
  const Case cases[] = {{0, 0},   {7, 7},    {23, 23}, {3, 3},  {59, 59},
                        {31, 31}, {100, 59}, {-5, 0},  {41, 41}};
  for (const Case& c : cases) {
    // The number must be right straight away and already kept within the clip: 100 becomes 59, the
    // last of 60 frames, and -5 becomes 0. The picture is then checked separately.
    player.SetFrame(c.set);
    EXPECT_EQ(player.frame(), c.shown) << "set to " << c.set;
    EXPECT_EQ(ShownFrame(player, GetParam() + "-frame-" + std::to_string(c.shown)), c.shown)
        << "set to " << c.set;
  }
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoOfEachKind, ::testing::Values("webm", "mp4"));

TEST_F(Video, PlaysInScaledTimeAndStandsStillWhileTheTimeScaleIsZero) {
  VideoPlayer& player = LoadNumbered({.frames = 60});
  player.SetFrame(0);
  ASSERT_EQ(ShownFrame(player, "play-start"), 0);
  player.Play();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(world.StepUntil([&] { return player.frame() >= 10; }));

  world.engine.time().timeScale = 0;
  // The sound's pause is a switch of its own and does not follow from the time scale here, so the
  // test sets both, and sets both back below.
  world.engine.Service<AudioListener>().SetPause(true);
  world.Play(0.1);
  // Read after a short stretch at zero scale rather than at the moment of stopping; the whole
  // second played next must not move it.
  const long held = player.frame();
  world.Play(1);
  EXPECT_EQ(player.frame(), held);
  EXPECT_EQ(ShownFrame(player, "play-held"), held);

  world.engine.time().timeScale = 1;
  world.engine.Service<AudioListener>().SetPause(false);
  EXPECT_TRUE(world.StepUntil([&] { return player.frame() > held; }));
}

TEST_F(Video, SteppedTimeShowsTheFrameDueAtEachStepHoweverQuicklyTheStepsCome) {
  VideoPlayer& player = LoadNumbered({.frames = 60, .width = 640, .height = 360});
  player.SetFrame(0);
  ASSERT_EQ(ShownFrame(player, "stepped-start"), 0);
  player.Play();
  for (long frame = 1; frame < 40; ++frame) {
    // Each step is as long as one frame of the clip, so after n steps frame n is due. There is no
    // pause between the steps, and the loop ends at 39, well before the last frame.
    world.engine.Step(1.0 / testing::kNumberedFramesPerSecond);
    ASSERT_EQ(player.frame(), frame);
    // Draws only at frames 13, 26 and 39, to see that the picture keeps up with the number.
    if (frame % 13 == 0) {
      const Picture shown = world.Draw("stepped-" + std::to_string(frame));
      EXPECT_EQ(FrameOfColor(shown.At(shown.width / 2, shown.height / 2)), frame);
    }
  }
}

TEST(VideoWithARealClock, SteppedFarQuickerThanItDecodesItSlowsDownRatherThanSkipPictures) {
  Services services;
  const auto started = std::chrono::steady_clock::now();
  // The world gets a clock that runs with real time, unlike the other tests here, where stepped
  // time alone counts. With it the player may fall behind the game's time, but should not leap
  // ahead to catch up.
  services.Add(std::make_shared<RealClock>(RealClock{[started] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }}));
  testing::VideoWorld world(std::move(services));
  testing::MakeNumberedVideo(world.dir / "numbered.webm",
                             {.frames = 60, .width = 640, .height = 360});
  // Says nothing of playOnAwake and never calls Play, so the clip starts by itself.
  world.LoadScene("Cinema", std::string(R"({"videos": {"clip": {"file": "numbered.webm"}},
      "objects": [)") + kCamera +
                                R"(, {"name": "Player", "components": [
        {"type": "VideoPlayer", "clip": "clip", "size": [16, 9]}]}]})");
  VideoPlayer& player = *world.engine.Find("Player")->GetComponent<VideoPlayer>();
  ASSERT_TRUE(world.StepUntil([&] { return player.isPrepared(); }));
  long shown = player.frame();
  long longestJump = 0;
  // Whole frames of game time, with far less than that of real time between them.
  const auto giveUp = std::chrono::steady_clock::now() + testing::kHangGuard;
  while (player.isPlaying() && std::chrono::steady_clock::now() < giveUp) {
    world.engine.Step(1.0 / testing::kNumberedFramesPerSecond);
    // The most frames gained in a single step. Normal progress is one, and the check at the end
    // allows two, so skipping a run of pictures would show up here.
    longestJump = std::max(longestJump, player.frame() - shown);
    shown = player.frame();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  // Tells a clip that came to its end from a loop that ran out of time.
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frame(), 59);
  EXPECT_LE(longestJump, 2);
}

TEST_F(Video, AtTheEndItStopsOnTheLastFrameUnlessItLoops) {
  VideoPlayer& stops = LoadNumbered({.frames = 20});
  stops.Play();
  EXPECT_TRUE(world.StepUntil([&] { return !stops.isPlaying(); }));
  EXPECT_EQ(stops.frame(), 19);
  EXPECT_EQ(ShownFrame(stops, "end-stopped"), 19);
  // Playing again starts from the beginning.
  stops.Play();
  // The player stood on frame 19, so it has to be back at 0 at once, before another frame is
  // stepped.
  EXPECT_TRUE(stops.isPlaying());
  EXPECT_EQ(stops.frame(), 0);

  VideoPlayer& loops = LoadNumbered({.frames = 20}, R"(, "isLooping": true)");
  loops.Play();
  // The late frame is awaited first. A frame below 5 also holds at the very start, so without this
  // the next wait would prove nothing about going round.
  EXPECT_TRUE(world.StepUntil([&] { return loops.frame() >= 15; }));
  EXPECT_TRUE(world.StepUntil([&] { return loops.frame() < 5; }));
  EXPECT_TRUE(loops.isPlaying());
}

TEST_F(Video, AFileThatCannotBePlayedShowsItsCaptionLogsOneLineAndTheSceneGoesOn) {
  testing::MakeNumberedVideo(world.dir / "whole.webm", {.frames = 60});
  testing::CopyCutShort(world.dir / "whole.webm", world.dir / "cut.webm", 0.5);
  testing::CopyCutShort(world.dir / "whole.webm", world.dir / "head.webm", 0.03);
  testing::WriteFile(world.dir / "text.webm", "These are words, not pictures.\n");
  testing::MakeSoundFile(world.dir / "sound.webm");
  testing::MakeHugePictureHead(world.dir / "huge.webm", 16000);
  testing::MakeNumberedVideo(world.dir / "unscaled.mp4", {.frames = 60, .container = "mp4"});
  testing::ZeroTimeScale(world.dir / "unscaled.mp4");
  // A header that gives a length of more seconds than an int holds.
  fs::copy_file(fs::path(TALES_SOURCE_DIR) / "fuzz/corpus/video/length-beyond-int",
                world.dir / "endless.webm");
  struct Case {
    std::string file;
    std::string why;  // in the log line
  };
  const Case cases[] = {
      {"missing.webm", ""},
      {"cut.webm", "breaks off"},
      {"head.webm", ""},
      {"text.webm", ""},
      {"sound.webm", "no pictures"},
      {"huge.webm", "4096 a side"},
      {"unscaled.mp4", "time scale is broken"},
      {"endless.webm", "breaks off after 0 of its"},
  };
  const std::string caption = "This video cannot be shown.";
  for (const Case& c : cases) {
    // Made anew for each file, so the count of lines below covers this file alone.
    LogCapture log;
    VideoPlayer& player = Load(c.file, R"(, "playOnAwake": true)");
    player.cannotPlayCaption = caption;
    EXPECT_TRUE(world.StepUntil([&] { return player.failed(); })) << c.file;
    // Goes on stepping after the failure, so a player that logged it again on later frames would
    // be caught by the count of one.
    world.Play(0.2);
    ASSERT_EQ(log.lines().size(), 1u) << c.file;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test of how the line begins.
    EXPECT_EQ(log.lines()[0].rfind(
                  "Cannot play the video clip: " + (world.dir / c.file).string() + ": ", 0),
              0u)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.why), std::string::npos) << log.lines()[0];
    EXPECT_EQ(player.message(), caption);
    EXPECT_FALSE(player.isPlaying());
    // Holds even for files whose beginning is sound: a player that failed reports no frames.
    EXPECT_EQ(player.frameCount(), 0);

    const Picture shown = world.Draw("cannot-play-" + fs::path(c.file).stem().string(), 640, 360);
    // White letters on the black plane, and the rest of the scene drawn around it.
    int white = 0;
    for (int x = 0; x < shown.width; ++x)
      if (testing::Near(shown.At(x, shown.height / 2), {255, 255, 255}, 40)) ++white;
    EXPECT_GT(white, 10) << c.file;
    // At a fifth of the height the point is at world y 3, inside the plane, which reaches up to
    // 4.5, and clear of the caption in the middle row.
    EXPECT_TRUE(testing::Near(shown.At(shown.width / 2, shown.height / 5), {0, 0, 0}));
    // At 640 x 360 a world unit is 36 pixels, so pixel (8, 8) is near (-8.67, 4.78). That is
    // inside the red square around (-8.6, 4.7) and to the left of the plane, whose edge is at x
    // -8.
    EXPECT_TRUE(testing::Near(shown.At(8, 8), {255, 0, 0}));
  }
}

TEST_F(Video, ADamagedFileShowsAPictureOrSaysItCannotBeShownNeverABlankPlane) {
  testing::MakeNumberedVideo(world.dir / "whole.webm", {.frames = 30, .width = 64, .height = 36});
  const std::string whole = testing::ReadBytes(world.dir / "whole.webm");
  // A fixed seed, so the same damaged files come up on each run and the name in a failure message
  // can be found again.
  std::mt19937 random(20270104);
  int failed = 0;
  for (int mutant = 0; mutant < 200; ++mutant) {
    std::string bytes = whole;
    // Goes 1, 2, 3, 4 and round again, so light and heavier damage are mixed evenly.
    const int changes = 1 + mutant % 4;
    for (int i = 0; i < changes; ++i)
      bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
    const std::string name = "mutant" + std::to_string(mutant) + ".webm";
    testing::WriteBytes(world.dir / name, bytes);
    LogCapture log;
    VideoPlayer& player = Load(name);
    // Either outcome is accepted, but one of them must come: a player that stays undecided stops
    // the test here.
    ASSERT_TRUE(world.StepUntil([&] { return player.failed() || player.isPrepared(); })) << name;
    world.Play(0.1);
    if (player.failed()) {
      ++failed;
      EXPECT_EQ(log.lines().size(), 1u) << name;
      continue;
    }
    const Picture shown = world.Draw("mutant", 64, 36);
    // Black within a tolerance of 8 counts as blank. A player that claims to be prepared has to
    // show some picture, even though it was never told to play.
    EXPECT_FALSE(testing::Near(shown.At(32, 18), {0, 0, 0}, 8))
        << name << " shows a blank plane, " << player.DumpState();
  }
  // Most changes land in pictures, which decode with blemishes; some break the file.
  EXPECT_GT(failed, 0);
  // Together with the check above, this makes sure both branches of the loop were taken: some
  // files failed and some were drawn.
  EXPECT_LT(failed, 200);
}

TEST_F(Video, APictureUnderAVideosNameShowsAsAVideoOfOneFrame) {
  testing::MakePictureFile(world.dir / "picture.webm");
  VideoPlayer& player = Load("picture.webm", R"(, "playOnAwake": true)");
  ASSERT_TRUE(world.StepUntil([&] { return player.isPrepared(); }));
  world.Play(0.2);
  EXPECT_EQ(player.frameCount(), 1);
  const Picture shown = world.Draw("picture-as-video");
  // Blue is the colour expected of the still picture, so its content is checked and not just that
  // something was drawn.
  EXPECT_TRUE(testing::Near(shown.At(shown.width / 2, shown.height / 2), {0, 0, 255}, 8));
}

TEST_F(Video, AVideoWithoutFramesIsPreparedWithNone) {
  testing::MakeFramelessVideo(world.dir / "empty.mp4");
  LogCapture log;
  VideoPlayer& player = Load("empty.mp4", R"(, "playOnAwake": true)");
  EXPECT_TRUE(world.StepUntil([&] { return player.isPrepared(); }));
  // With no frames there is no last one to be held to, so the frame stays 0. Neither this nor the
  // playing afterwards may turn into a failure or a line in the log.
  player.SetFrame(10);
  world.Play(0.5);
  EXPECT_EQ(player.frameCount(), 0);
  EXPECT_EQ(player.frame(), 0);
  EXPECT_FALSE(player.failed());
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

// The threads of this process, as the system counts them.
std::size_t ThreadCount() {
  // On Linux this folder has one entry for each thread of the process, so counting entries counts
  // threads.
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

TEST_F(Video, LeavingTheSceneEndsTheDecodingThreads) {
  testing::MakeNumberedVideo(world.dir / "numbered.webm", {.frames = 60});
  world.Step();
  // Taken after a frame has run but before a video is loaded, so threads that are there anyway
  // count on both sides of the comparison.
  const std::size_t before = ThreadCount();
  VideoPlayer& player = Load("numbered.webm", R"(, "playOnAwake": true)");
  EXPECT_TRUE(world.StepUntil([&] { return player.frame() >= 5; }));
  EXPECT_GT(ThreadCount(), before);

  // Replaces the scene with the player in it, so player must not be used from here on.
  world.LoadScene("Elsewhere", std::string(R"({"objects": [)") + kCamera + "]}");
  world.Step();
  // Checked after a single frame and without waiting, so the threads must really have ended by
  // then and not just have been told to.
  EXPECT_EQ(ThreadCount(), before);
}

TEST_F(Video, ItsSoundPlaysThroughTheOutputInStepWithThePicture) {
  testing::ScopedEnv env;
  // Has to be set before the device is opened, since SDL chooses its driver then. The dummy driver
  // lets the test run on a machine without sound hardware.
  env.Set("SDL_AUDIODRIVER", "dummy");
  testing::MakeNumberedVideo(world.dir / "sound.webm", {.frames = 60, .withSound = true});
  LogCapture log;
  ASSERT_TRUE(OpenAudioDevice());
  {
    VideoPlayer& player = Load("sound.webm");
    EXPECT_TRUE(world.StepUntil([&] { return player.isPrepared(); }));
    player.Play();
    EXPECT_TRUE(world.StepUntil([&] { return player.frame() >= 20; }));
    player.SetFrame(5);
    EXPECT_EQ(ShownFrame(player, "sound-seek"), 5);
    // After the jump back to frame 5 the clip goes on playing to its end, so the sound is
    // exercised both before and after a seek.
    EXPECT_TRUE(world.StepUntil([&] { return !player.isPlaying(); }));
  }
  // The scene with the player goes first and a frame runs before the device closes, so no player
  // is left using the output when it goes away.
  world.LoadScene("Quiet", std::string(R"({"objects": [)") + kCamera + "]}");
  world.Step();
  CloseAudioDevice();
  // The capture began before the device was opened, so opening, playing, seeking and closing must
  // all have passed without a line.
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tales
