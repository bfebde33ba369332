/*
 * Checks that a lesson's video, its play and pause buttons, its progress bar and its draggable
 * knob stay in step, using videos generated for the tests. Load writes the video, loads a scene
 * around it and waits until the player has settled; the tests then report a pointer to the
 * engine's input and step frames. Results are read from the player's frame number, from the
 * scene's transforms and active flags, and from the colour of a drawn picture, which tells the
 * frame really shown. Time matters after a dragged knob is let go, because the bar then ignores
 * the video for two seconds.
 */
#include "lessons/my_video_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "lessons/lessons_types.h"
#include "services/prefs.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "support/video_files.h"
#include "ui/camera.h"
#include "video/video_player.h"
#include "video/video_world.h"

namespace tales {
namespace {

using testing::ActiveAt;
using testing::FrameOfColor;
using testing::ObjectAt;
using testing::Picture;

// A masterclass's player: the plane above a bar 10 units long from x -5 to 5 at y -4, the
// toggle's two buttons left of it.
std::string MasterclassScene(const std::string& file) {
  // Progress stands at the bar's left end and its one-unit Fill is centred 0.5 to the right, so
  // scaling Progress stretches the fill rightwards from -5: a scale of 5 reaches x 0. Play and
  // Pause share one place, so a tap there is meant for whichever is active. With playOnAwake off,
  // the video waits for a tap.
  return R"({"videos": {"lesson": {"file": ")" + file + R"("}},
  "sprites": {"bar": {"shape": "rectangle", "color": "#888888", "size": [10, 0.3]},
              "fill": {"shape": "rectangle", "color": "#ff8800", "size": [1, 0.3]},
              "knob": {"shape": "circle", "color": "#ffffff", "size": [0.6, 0.6]},
              "play": {"shape": "circle", "color": "#00aa00", "size": [1, 1]},
              "pause": {"shape": "circle", "color": "#0000aa", "size": [1, 1]}},
  "objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#ffffff"}]},
    {"name": "Cinema", "position": [0, 0.5], "components": [
      {"type": "VideoPlayer", "clip": "lesson", "size": [12, 6.75], "playOnAwake": false},
      {"type": "MyVideoPlayer", "cinemaPlane": "Cinema", "btnPlay": "Controls/Play",
       "btnPause": "Controls/Pause", "knob": "Controls/Bar/Knob",
       "progressBar": "Controls/Bar/Progress", "progressBarBG": "Controls/Bar/Background"}]},
    {"name": "Controls", "position": [0, -4], "children": [
      {"name": "Play", "tag": "PlayButton", "position": [-6.5, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "play"},
        {"type": "CircleCollider2D", "radius": 0.5}]},
      {"name": "Pause", "tag": "PauseButton", "position": [-6.5, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "pause"},
        {"type": "CircleCollider2D", "radius": 0.5}]},
      {"name": "Bar", "children": [
        {"name": "Background", "components": [{"type": "SpriteRenderer", "sprite": "bar"}]},
        {"name": "Progress", "position": [-5, 0], "scale": [0, 1, 1], "children": [
          {"name": "Fill", "position": [0.5, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "fill", "sortingOrder": 1}]}]},
        {"name": "Knob", "position": [-5, 0], "components": [
          {"type": "SpriteRenderer", "sprite": "knob", "sortingOrder": 2},
          {"type": "CircleCollider2D", "radius": 0.4},
          {"type": "Knob", "videoPlayer": "Cinema"}]}]}]}]})";
}

class Masterclass : public ::testing::Test {
 protected:
  Masterclass() { RegisterLessonsTypes(); }
  void Load(const testing::NumberedVideo& video) {
    // The file is written first, since the scene refers to it by name and the player opens it from
    // there.
    testing::MakeNumberedVideo(world.dir / "lesson.webm", video);
    world.LoadScene("Masterclass", MasterclassScene("lesson.webm"));
    player = world.engine.Find("Cinema")->GetComponent<VideoPlayer>();
    // Being prepared is not enough: the lesson opens on a later frame than the first, and the
    // tests read frame numbers that count once that seek is over.
    ASSERT_TRUE(world.StepUntil([&] { return player->isPrepared() && !player->isSeeking(); }));
  }

  // Pointer input is in screen coordinates while the tests think in world points, so each point
  // goes through the main camera.
  Vec2 Screen(Vec2 world_point) const {
    return Camera::main(world.engine)->WorldToScreenPoint({world_point.x, world_point.y, 0});
  }
  // The child's finger: down at a world point, moved through others a frame each, lifted.
  void Press(Vec2 at) {
    world.engine.input().Report(true, Screen(at));
    world.engine.Step(1.0 / 60);
  }
  void DragTo(Vec2 to) {
    world.engine.input().Report(true, Screen(to));
    world.engine.Step(1.0 / 60);
  }
  void Release(Vec2 at) {
    world.engine.input().Report(false, Screen(at));
    world.engine.Step(1.0 / 60);
  }
  // The start is read once, before the press, because the knob moves during the drag. Five equal
  // moves follow: from -5 to 5 they are -3, -1, 1, 3 and 5. Press, moves and release take seven
  // frames, about 0.12 s, which the test of several releases counts on.
  void DragKnob(Vec2 to) {
    const Vec2 from = KnobAt();
    Press(from);
    for (int step = 1; step <= 5; ++step)
      DragTo(from + (to - from) * (static_cast<float>(step) / 5));
    Release(to);
  }
  void Tap(const std::string& path) { testing::TapWhere(world.engine, path); }

  std::string State() const {
    return world.engine.Find("Cinema")->GetComponent<MyVideoPlayer>()->DumpState();
  }
  Vec2 KnobAt() const { return ObjectAt(world.engine, "Controls/Bar/Knob").WorldPosition().xy(); }
  // The knob's parents stand at x 0, so this local x is also its world x, from -5 to 5.
  float KnobX() const {
    return ObjectAt(world.engine, "Controls/Bar/Knob").transform.localPosition.x;
  }
  // Fill is one unit wide, so the scale is the length of the filled bar in units, from 0 to 10.
  float BarScale() const {
    return ObjectAt(world.engine, "Controls/Bar/Progress").transform.localScale.x;
  }
  // Waits for a running seek to end, as the picture could otherwise still be of an earlier frame.
  // The camera shows 10 units in 360 pixels, 36 to a unit, so pixel (320, 150) is world (0, 0.83),
  // well inside the video plane. EXPECT is used because ASSERT needs a function returning void.
  int ShownFrame(const std::string& name) {
    EXPECT_TRUE(world.StepUntil([&] { return !player->isSeeking(); }));
    const Picture shown = world.Draw(name, 640, 360);
    return FrameOfColor(shown.At(320, 150));
  }

  testing::VideoWorld world;
  // Belongs to the loaded scene, so it is fetched again after each LoadScene.
  VideoPlayer* player = nullptr;
};

TEST_F(Masterclass, StartsOnFrameHundredOrTheLastWithThePauseButtonWhileNotPlaying) {
  Load({.frames = 120});
  EXPECT_TRUE(ActiveAt(world.engine, "Controls/Pause"));
  EXPECT_FALSE(ActiveAt(world.engine, "Controls/Play"));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), 100);
  // The bar follows the video: 100 of 120 frames.
  world.Step();
  // The filled part is 8.33 units long, and the knob sits at its end, at x 3.33.
  EXPECT_FLOAT_EQ(BarScale(), 100.0f / 120 * 10);
  EXPECT_FLOAT_EQ(KnobX(), -5 + 100.0f / 120 * 10);
}

TEST_F(Masterclass, TheToggleByItsButtons) {
  Load({.frames = 240});
  LogCapture log;
  struct Case {
    std::string tapped;
    bool playing;
    bool pauseShown;
    std::vector<std::string> logged;
  };
  // The first tap on the pause button shown at start plays; a tap on play logs its line.
  const Case cases[] = {{"Controls/Pause", true, true, {}},
                        {"Controls/Pause", false, false, {}},
                        {"Controls/Play", true, true, {"playBtn"}},
                        {"Controls/Pause", false, false, {}}};
  // The cases build on one another: each tap starts from the state the one before it left. The
  // first tap leaves the pause button in place because it was already shown while the video stood
  // still.
  for (const Case& c : cases) {
    log.Clear();
    Tap(c.tapped);
    EXPECT_EQ(player->isPlaying(), c.playing) << c.tapped;
    EXPECT_EQ(ActiveAt(world.engine, "Controls/Pause"), c.pauseShown) << c.tapped;
    EXPECT_EQ(ActiveAt(world.engine, "Controls/Play"), !c.pauseShown) << c.tapped;
    EXPECT_EQ(log.lines(), c.logged) << c.tapped;
  }
}

TEST_F(Masterclass, AtItsEndTheLessonShowsPlayAndOneTapPlaysItFromTheStart) {
  // Opening on frame 100 leaves 20 frames to play, so the end comes soon.
  Load({.frames = 120});
  Tap("Controls/Pause");
  ASSERT_TRUE(player->isPlaying());
  ASSERT_TRUE(world.StepUntil([&] { return !player->isPlaying(); }));
  world.Step();
  EXPECT_TRUE(ActiveAt(world.engine, "Controls/Play"));
  EXPECT_FALSE(ActiveAt(world.engine, "Controls/Pause"));

  Tap("Controls/Play");
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(ActiveAt(world.engine, "Controls/Pause"));
  // The bound leaves room for a few frames played since the tap, yet excludes both the last frame
  // and the opening frame 100.
  EXPECT_LT(ShownFrame("lesson-played-again"), 10);
}

TEST_F(Masterclass, TheKnobPausesWhilePressedAndPlaysFromWhereItIsLetGo) {
  Load({.frames = 60});
  Tap("Controls/Pause");
  ASSERT_TRUE(player->isPlaying());

  Press(KnobAt());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(ActiveAt(world.engine, "Controls/Play"));
  // The pointer strays half a unit above and then below the bar at y -4; the knob must follow its
  // x and keep its own y.
  DragTo({-2, -3.5f});
  DragTo({0, -4.5f});
  EXPECT_FLOAT_EQ(KnobX(), 0);
  EXPECT_FLOAT_EQ(ObjectAt(world.engine, "Controls/Bar/Knob").transform.localPosition.y, 0);
  EXPECT_FLOAT_EQ(BarScale(), 5);
  Release({0, -4.5f});
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(ActiveAt(world.engine, "Controls/Pause"));
  // x 0 is 5 of the bar's 10 units, so half of 60 frames gives 30. The player reports that frame
  // right after the release; the drawn picture then confirms it once the seek is over.
  EXPECT_EQ(player->frame(), 30);
  EXPECT_EQ(ShownFrame("knob-middle"), 30);
}

TEST_F(Masterclass, PastEitherEndTheKnobStopsAndTheVideoGoesToThatEnd) {
  Load({.frames = 60});
  struct Case {
    float dragTo;
    float knobX;
    long frame;  // the frame count clamps to the last frame
  };
  // Dragged to 9, the knob stops at 5, the whole length, which gives frame 60 and is clamped to
  // 59. At 2.5 it is 7.5 units along, and 0.75 of 60 is 45.
  const Case cases[] = {{9, 5, 59}, {-9, -5, 0}, {2.5f, 2.5f, 45}};
  for (const Case& c : cases) {
    DragKnob({c.dragTo, -4});
    EXPECT_FLOAT_EQ(KnobX(), c.knobX) << c.dragTo;
    EXPECT_EQ(player->frame(), c.frame) << c.dragTo;
    EXPECT_EQ(ShownFrame("knob-at-" + std::to_string(c.frame)), c.frame) << c.dragTo;
  }
}

TEST_F(Masterclass, ForTwoSecondsAfterAReleaseTheBarKeepsTheKnobsPlace) {
  Load({.frames = 60});
  DragKnob({-5, -4});
  ASSERT_TRUE(world.StepUntil([&] { return !player->isSeeking(); }));
  world.Play(1.8);
  // A bar that followed the video would by now have the knob beyond -3.33, as 10 of 60 frames make
  // 1.67 units. Still being at -5 therefore shows that it is held.
  EXPECT_GT(player->frame(), 10);
  EXPECT_FLOAT_EQ(KnobX(), -5);
  EXPECT_FLOAT_EQ(BarScale(), 0);
  // Brings the time since the release to 2.1 s, just past the hold.
  world.Play(0.3);
  const float c = static_cast<float>(player->frame()) / 60;
  EXPECT_FLOAT_EQ(KnobX(), -5 + c * 10);
  EXPECT_FLOAT_EQ(BarScale(), c * 10);
}

TEST_F(Masterclass, OfSeveralReleasesWithinTwoSecondsTheFirstToSettleLetsTheBarFollowAgain) {
  Load({.frames = 60});
  DragKnob({-5, -4});  // released at 0 s
  EXPECT_EQ(State(), "playing, jumping");
  world.Play(1.0);
  DragKnob({-5, -4});  // seven frames on, released at about 1.12 s
  EXPECT_EQ(State(), "playing, jumping");
  world.Play(43.0 / 60);  // 1.83 s after the first release
  EXPECT_EQ(State(), "playing, jumping");
  world.Play(20.0 / 60);  // 2.17 s after the first, 1.05 s after the second
  // The first release's wait is over and ends the hold for both. Had the second release started
  // the wait afresh, the state would still be jumping here, until about 3.12 s.
  EXPECT_EQ(State(), "playing");
  world.Play(0.2);
  const float c = static_cast<float>(player->frame()) / 60;
  // Without this, a video still on frame 0 would satisfy the next check with a knob that never
  // left -5.
  EXPECT_GT(c, 0);
  EXPECT_FLOAT_EQ(KnobX(), -5 + c * 10);
}

TEST_F(Masterclass, ATapOnTheKnobPlaysFromItsPlaceAndTheBarFollowsAtOnce) {
  Load({.frames = 120});
  // Lets the bar take up the opening frame, which puts the knob at 3.33 before it is pressed.
  world.Step();
  const float knob = KnobX();
  Press(KnobAt());
  EXPECT_EQ(State(), "paused");
  Release(KnobAt());
  EXPECT_EQ(State(), "playing");
  EXPECT_TRUE(ActiveAt(world.engine, "Controls/Pause"));
  EXPECT_FLOAT_EQ(KnobX(), knob);
  // The frame is worked out again from the knob's place, so rounding may shift it by one.
  EXPECT_NEAR(static_cast<double>(player->frame()), 100, 1);
  // Half a second is well inside the two-second hold that follows a drag, so a knob that has moved
  // by then shows that a tap starts no hold.
  world.Play(0.5);
  const float c = static_cast<float>(player->frame()) / 120;
  EXPECT_GT(player->frame(), 101);
  EXPECT_FLOAT_EQ(KnobX(), -5 + c * 10);
}

TEST_F(Masterclass, AVideoWithoutFramesLeavesTheBarAndTheKnobAlone) {
  // Load is bypassed because it makes a numbered video. The wait below asks for a prepared player
  // alone.
  testing::MakeFramelessVideo(world.dir / "empty.mp4");
  world.LoadScene("Masterclass", MasterclassScene("empty.mp4"));
  player = world.engine.Find("Cinema")->GetComponent<VideoPlayer>();
  ASSERT_TRUE(world.StepUntil([&] { return player->isPrepared(); }));
  Tap("Controls/Pause");
  world.Play(0.5);
  // With a frame count of 0 there is no fraction to place the knob by, so both values stay as the
  // scene set them.
  EXPECT_FLOAT_EQ(KnobX(), -5);
  EXPECT_FLOAT_EQ(BarScale(), 0);
  EXPECT_EQ(player->frameCount(), 0);
}

TEST_F(Masterclass, AVideoThatCannotBeShownSaysSoInTheChildsLanguage) {
  // French stands for a language without a text of its own and gets the Russian one.
  const struct {
    const char* language;
    const char* says;
  } cases[] = {{"ru", "Это видео не получается показать."},
               {"en", "This video cannot be shown."},
               {"fr", "Это видео не получается показать."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is stored before the scene loads, so it is in place whenever the player words
    // its message. The file named below is never written, which makes the player fail.
    world.engine.Service<PreferenceStore>().SetString("currentLang", c.language);
    world.LoadScene("Masterclass", MasterclassScene("missing.webm"));
    player = world.engine.Find("Cinema")->GetComponent<VideoPlayer>();
    ASSERT_TRUE(world.StepUntil([&] { return player->failed(); }));
    EXPECT_EQ(player->message(), c.says);
  }
}

}  // namespace
}  // namespace tales
