/*
 * Tests how an Animator steps through sprites and tweens values over game time, and how its layers
 * play states. The fixture loads a one-object scene from JSON, the test advances the world by
 * fixed frames, and the result is read from the object's transform or drawable. Expected values
 * follow from elapsed time, so frame length, frame rate and curve have to be considered together
 * when a case changes.
 */
#include "effects/animator.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "effects/easing.h"
#include "engine/game_object.h"
#include "support/world.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {
namespace {

// An eighth of a second is exact in binary, so eight frames make exactly one second and checks at
// a state's boundary do not suffer from rounding.
constexpr double kFrame = 0.125;

// A member of a scene object without the outer braces; Load adds the opening brace before it and
// the objects after it.
constexpr const char* kSprites = R"("sprites": {
    "a": {"shape": "rectangle", "color": "#ff0000"},
    "b": {"shape": "rectangle", "color": "#00ff00"},
    "c": {"shape": "rectangle", "color": "#0000ff"}})";

class Animators : public ::testing::Test {
 protected:
  // One object "Hero" with `display` (a component's JSON) and an animator of `layers`.
  GameObject& Load(const std::string& display, const std::string& layers) {
    // Both arguments are pasted in as raw JSON: `display` must be a whole component object and
    // `layers` a whole array.
    world.LoadScene("Animated", std::string("{") + kSprites +
                                    R"(, "objects": [{"name": "Hero", "components": [)" + display +
                                    R"(, {"type": "Animator", "layers": )" + layers + "}]}]}");
    return *world.engine.Find("Hero");
  }

  testing::World world;
};

// Looks for a SpriteRenderer first and falls back to an Image, so the object must have one of the
// two. A drawable without a sprite gives "none".
std::string SpriteOf(const GameObject& object) {
  if (auto* renderer = object.GetComponent<SpriteRenderer>())
    return renderer->sprite ? renderer->sprite->name : "none";
  auto* image = object.GetComponent<Image>();
  return image->sprite ? image->sprite->name : "none";
}

TEST(Easing, CurvesPassThroughKnownValues) {
  // In and Out curves mirror each other, so their values at one half add up to 1: 0.25 and 0.75
  // for the quads, -0.0876975 and 1.0876975 for the backs. The InOut curves cross at 0.5. Back and
  // elastic curves leave the range from 0 to 1 on the way, so results must not be clamped.
  const struct {
    Easing curve;
    float half;
  } cases[] = {
      {Easing::Linear, 0.5f},          {Easing::InQuad, 0.25f},
      {Easing::OutQuad, 0.75f},        {Easing::InOutQuad, 0.5f},
      {Easing::InCubic, 0.125f},       {Easing::OutCubic, 0.875f},
      {Easing::InOutCubic, 0.5f},      {Easing::InBack, -0.0876975f},
      {Easing::OutBack, 1.0876975f},   {Easing::InBounce, 0.234375f},
      {Easing::OutBounce, 0.765625f},  {Easing::InElastic, -0.015625f},
      {Easing::OutElastic, 1.015625f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.curve));
    EXPECT_NEAR(Ease(c.curve, 0), 0, 1e-6);
    EXPECT_NEAR(Ease(c.curve, 0.5f), c.half, 1e-5);
    EXPECT_NEAR(Ease(c.curve, 1), 1, 1e-6);
    EXPECT_NEAR(Ease(c.curve, 2), 1, 1e-6);  // past the end holds the end
  }
}

TEST_F(Animators, ASpriteSequenceStepsAtItsFrameRateAndLoopsOrHolds) {
  // At 4 sprites a second each one lasts 0.25 seconds, or two frames. Frame 6 is at 0.75 seconds,
  // the end of the three sprites, where a loop returns to "a" and a single run stays on "c".
  const struct {
    const char* display;
    bool loop;
    const char* shown[7];  // after 0, 1, ... 6 frames of an eighth of a second
  } cases[] = {
      {R"({"type": "SpriteRenderer"})", true, {"a", "a", "b", "b", "c", "c", "a"}},
      {R"({"type": "SpriteRenderer"})", false, {"a", "a", "b", "b", "c", "c", "c"}},
      {R"({"type": "Image"})", true, {"a", "a", "b", "b", "c", "c", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.display) + (c.loop ? " looping" : " once"));
    GameObject& hero =
        Load(c.display, std::string(R"([{"name": "Base", "defaultState": "Walk", "states": [
            {"name": "Walk", "frames": ["a", "b", "c"], "frameRate": 4, "loop": )") +
                            (c.loop ? "true" : "false") + "}]}]");
    world.Step(1, 0);  // starts, no time passes
    for (int frame = 0; frame < 7; ++frame) {
      // Checked before stepping, so the first round sees the state at time zero.
      EXPECT_EQ(SpriteOf(hero), c.shown[frame]) << "after " << frame << " frames";
      world.Step(1, kFrame);
    }
  }
}

TEST_F(Animators, TweensFollowTheirCurveAndLoopOrHold) {
  // Where no duration is given, the numbers rest on one second. Ten frames are then 1.25 seconds,
  // which loops to 0.25; outQuad gives 1 - 0.75 * 0.75 = 0.4375 there, and 4 times that is 1.75.
  // The scale case is 1 + 2 * 0.125 = 1.25, and the rotation is halfway through its two seconds at
  // 45.
  const struct {
    const char* state;
    int frames;
    float x;  // of the position, or the rotation, or the red of the colour
  } cases[] = {
      {R"("property": "position", "from": [0, 0, 0], "to": [4, 0, 0], "easing": "outQuad")", 4, 3},
      {R"("property": "position", "from": [0, 0, 0], "to": [4, 0, 0], "easing": "outQuad")", 8,
       0},  // looped back to its start
      {R"("property": "position", "from": [0, 0, 0], "to": [4, 0, 0], "easing": "outQuad")", 10,
       1.75f},
      {R"("property": "position", "from": [0, 0, 0], "to": [4, 0, 0], "easing": "outQuad",
          "loop": false)",
       10, 4},
      {R"("property": "scale", "from": [1, 1, 1], "to": [3, 3, 1], "easing": "inCubic")", 4, 1.25f},
      {R"("property": "rotation", "fromAngle": 0, "toAngle": 90, "easing": "inOutQuad",
          "duration": 2)",
       8, 45},
      {R"("property": "color", "fromColor": "#000000", "toColor": "#ffffff",
          "easing": "linear")",
       2, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    GameObject& hero = Load(R"({"type": "SpriteRenderer", "sprite": "a"})",
                            std::string(R"([{"name": "Base", "defaultState": "Go", "states": [
                                {"name": "Go", )") +
                                c.state + "}]}]");
    world.Step(1, 0);
    world.Step(c.frames, kFrame);
    // The value to read is picked by searching the state's text for its property name, with
    // position as the default. A case for another property needs its own line here.
    const std::string state = c.state;
    float shown = hero.transform.localPosition.x;
    if (state.find("scale") != std::string::npos) shown = hero.transform.localScale.x;
    if (state.find("rotation") != std::string::npos) shown = hero.transform.localRotation;
    if (state.find("color") != std::string::npos)
      shown = hero.GetComponent<SpriteRenderer>()->color.r;
    EXPECT_NEAR(shown, c.x, 1e-5);
  }
}

TEST_F(Animators, AColourTweenTintsWhicheverDrawableTheObjectHas) {
  const std::string tween = R"([{"name": "Base", "defaultState": "Glow", "states": [
      {"name": "Glow", "property": "color", "fromColor": "#000000", "toColor": "#ffffff",
       "easing": "linear"}]}])";
  for (const char* display : {R"({"type": "Image", "sprite": "a"})", R"({"type": "Text"})"}) {
    SCOPED_TRACE(display);
    GameObject& hero = Load(display, tween);
    world.Step(1, 0);
    world.Step(4, kFrame);
    // Both Image and Text are found as a Graphic. Four frames are half of the tween, so the red is
    // halfway from black to white.
    EXPECT_NEAR(hero.GetComponent<Graphic>()->color.r, 0.5f, 1e-5);
  }
}

TEST_F(Animators, PlayStartsAStateOnItsLayerAndAnUnknownOneLogsOnce) {
  GameObject& hero = Load(R"({"type": "SpriteRenderer"})", R"([
      {"name": "Body", "defaultState": "Idle", "states": [
        {"name": "Idle", "frames": ["a"]}, {"name": "Walk", "frames": ["b", "c"], "frameRate": 4}]},
      {"name": "Move", "states": [
        {"name": "Hop", "property": "position", "from": [0, 0, 0], "to": [0, 2, 0]}]}])");
  auto& animator = *hero.GetComponent<Animator>();
  world.Step(1, kFrame);
  EXPECT_EQ(animator.CurrentState(0), "Idle");
  // The "Move" layer names no default state, so it stays idle, with an empty state name, until
  // something is played on it.
  EXPECT_EQ(animator.CurrentState(1), "");
  EXPECT_EQ(SpriteOf(hero), "a");

  hero.SendMessage("Play", "Walk");
  EXPECT_EQ(animator.CurrentState(0), "Walk");
  EXPECT_EQ(SpriteOf(hero), "b");  // from its first frame at once
  // "Hop" exists only on the second layer, so it starts there and "Walk" keeps running on the
  // first.
  hero.SendMessage("Play", "Hop");
  EXPECT_EQ(animator.CurrentState(0), "Walk");
  EXPECT_EQ(animator.CurrentState(1), "Hop");

  // Capturing starts only now, so the count covers this one message. Neither layer knows "Fly",
  // yet a single line is expected, and both layers go on with what they were playing.
  LogCapture log;
  hero.SendMessage("Play", "Fly");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "Animator on Hero has no state Fly");
  EXPECT_EQ(animator.CurrentState(0), "Walk");
  EXPECT_EQ(animator.CurrentState(1), "Hop");
}

TEST_F(Animators, AStoppedGameClockHoldsThem) {
  GameObject& hero = Load(R"({"type": "SpriteRenderer"})", R"([
      {"name": "Body", "defaultState": "Walk", "states": [
        {"name": "Walk", "frames": ["a", "b", "c"], "frameRate": 4},
        {"name": "Slide", "property": "position", "from": [0, 0, 0], "to": [1, 0, 0]}]}])");
  // Two frames are 0.25 seconds, the moment "b" takes over from "a".
  world.Step(2, kFrame);
  ASSERT_EQ(SpriteOf(hero), "b");
  world.engine.time().timeScale = 0;
  // Had these eight frames counted, the clock would stand at 1.25 seconds and "c" would show.
  world.Step(8, kFrame);
  EXPECT_EQ(SpriteOf(hero), "b");
  world.engine.time().timeScale = 1;
  // Time resumes from 0.25 seconds without catching up and reaches 0.5, where "c" begins.
  world.Step(2, kFrame);
  EXPECT_EQ(SpriteOf(hero), "c");
}

}  // namespace
}  // namespace tales
