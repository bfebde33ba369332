/*
 * Tests the particle system's emission, motion, drawing and checks on scene data. Most tests load
 * one object with a fixed seed, advance the world by exact frames, and then look at the live
 * count, the positions or the geometry written to a DrawList. One test goes on to the offscreen
 * renderer to compare draw calls, and the last one loads faulty scenes and compares the error
 * text.
 */
#include "effects/particle_system.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "base/errors.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/scene_loader.h"
#include "render/renderer.h"
#include "support/world.h"

namespace tales {
namespace {

// Frames of an eighth of a second add up without rounding, so counts come out exact.
constexpr double kFrame = 0.125;

class Particles : public ::testing::Test {
 protected:
  // A scene of one object "Sparks" at the origin with a particle system of `fields`.
  ParticleSystem& Load(const std::string& fields) {
    // The fields are pasted in after the seed, so they must be a list of JSON members without a
    // leading or trailing comma. The fixed seed keeps random values the same from run to run.
    world.LoadScene("Sparks", R"({"objects": [{"name": "Sparks", "components": [
        {"type": "ParticleSystem", "seed": 7, )" +
                                  fields + "}]}]}");
    return *world.engine.Find("Sparks")->GetComponent<ParticleSystem>();
  }

  testing::World world;
};

TEST_F(Particles, CountsFollowRateBurstsCapAndEnd) {
  // A step emits what falls from its start up to, but not including, its end. A burst at 0.5 is
  // therefore missing after four frames and present after five, and the burst at the start of the
  // second one-second cycle comes with frame nine. At rate 8 a frame gives one particle. Playing
  // is separate from emitting: with emission disabled the system still counts as playing, while a
  // finished one-shot does not, even with particles alive.
  const struct {
    const char* fields;
    int frames;
    int count;
    bool playing;
  } cases[] = {
      {R"("rateOverTime": 8, "startLifetime": 10)", 8, 8, true},
      {R"("rateOverTime": 8, "startLifetime": 10)", 12, 12, true},
      {R"("rateOverTime": 0, "bursts": [{"time": 0, "count": 5}], "duration": 1)", 1, 5, true},
      {R"("rateOverTime": 0, "bursts": [{"time": 0, "count": 5}], "duration": 1)", 8, 5, true},
      // The next cycle bursts again.
      {R"("rateOverTime": 0, "bursts": [{"time": 0, "count": 5}], "duration": 1,
          "startLifetime": 10)",
       9, 10, true},
      {R"("rateOverTime": 0, "bursts": [{"time": 0.5, "count": 3}])", 4, 0, true},
      {R"("rateOverTime": 0, "bursts": [{"time": 0.5, "count": 3}])", 5, 3, true},
      {R"("rateOverTime": 100, "maxParticles": 20, "startLifetime": 10)", 8, 20, true},
      {R"("rateOverTime": 0, "bursts": [{"time": 0, "count": 50}], "maxParticles": 20)", 1, 20,
       true},
      // A particle lives its lifetime: those of the first half second are gone after one.
      {R"("rateOverTime": 8, "startLifetime": 0.5)", 8, 4, true},
      // A one-shot stops at the end of its duration and its particles die out.
      {R"("rateOverTime": 8, "duration": 1, "looping": false, "startLifetime": 10)", 8, 8, false},
      {R"("rateOverTime": 8, "duration": 1, "looping": false, "startLifetime": 10)", 16, 8, false},
      {R"("rateOverTime": 8, "duration": 1, "looping": false, "startLifetime": 0.5)", 16, 0, false},
      {R"("rateOverTime": 8, "emissionEnabled": false)", 8, 0, true},
      {R"("rateOverTime": 8, "playOnStart": false)", 8, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + ", frames " + std::to_string(c.frames));
    ParticleSystem& system = Load(c.fields);
    world.Step(c.frames, kFrame);
    EXPECT_EQ(system.particleCount(), c.count);
    EXPECT_EQ(system.IsPlaying(), c.playing);
  }
}

TEST_F(Particles, StopLetsTheLiveOnesFinishAndClearRemovesThem) {
  ParticleSystem& system = Load(R"("rateOverTime": 8, "startLifetime": 1)");
  world.Step(8, kFrame);
  // One particle is born per frame and lives eight frames, so the first is still alive here and
  // goes with the next step.
  ASSERT_EQ(system.particleCount(), 8);
  system.Stop();
  EXPECT_FALSE(system.IsPlaying());
  // One dies each frame, the oldest first, and none is born.
  for (int left = 7; left >= 0; --left) {
    world.Step(1, kFrame);
    EXPECT_EQ(system.particleCount(), left);
  }
  // Play works again after Stop and emits at the usual rate of one a frame.
  system.Play();
  world.Step(4, kFrame);
  EXPECT_EQ(system.particleCount(), 4);
  system.Clear();
  EXPECT_EQ(system.particleCount(), 0);
  // Clear removes the particles but does not stop the system, so the next frame brings a new one.
  EXPECT_TRUE(system.IsPlaying());
  world.Step(1, kFrame);
  EXPECT_EQ(system.particleCount(), 1);
}

TEST_F(Particles, MessagesSwitchTheEmissionAndPlay) {
  ParticleSystem& system = Load(R"("rateOverTime": 8, "startLifetime": 10, "playOnStart": false)");
  GameObject& object = *world.engine.Find("Sparks");
  world.Step(2, kFrame);
  EXPECT_EQ(system.particleCount(), 0);
  object.SendMessage("Play");
  world.Step(2, kFrame);
  EXPECT_EQ(system.particleCount(), 2);
  object.SendMessage("DisableEmission");
  world.Step(2, kFrame);
  // The two particles already born stay; disabling stops new ones only.
  EXPECT_EQ(system.particleCount(), 2);
  object.SendMessage("EnableEmission");
  world.Step(2, kFrame);
  // Two more in two frames: the time spent disabled is not made up for, or there would be six.
  EXPECT_EQ(system.particleCount(), 4);
}

TEST_F(Particles, TheSameSeedSendsTheSameParticles) {
  const char* fields = R"("rateOverTime": 16, "shape": "circle", "radius": 2,
                          "startSpeed": {"min": 1, "max": 3}, "startSize": {"min": 0.1, "max": 1})";
  ParticleSystem& first = Load(fields);
  world.Step(8, kFrame);
  // Positions are copied out before the second Load, so the comparison does not depend on the
  // first scene's system still being there.
  std::vector<Vec2> positions;
  for (std::size_t i = 0; i < first.particles().size(); ++i)
    positions.push_back(first.particles().Position(i));
  ParticleSystem& second = Load(fields);
  world.Step(8, kFrame);
  // The sizes must match before the loop below may index both lists. Positions are then compared
  // exactly, since the same seed and steps must repeat the same arithmetic.
  ASSERT_EQ(second.particles().size(), positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i)
    EXPECT_EQ(second.particles().Position(i), positions[i]);
  // Circles keep within their radius at birth, boxes within their box.
  ParticleSystem& still = Load(R"("rateOverTime": 64, "startSpeed": 0, "shape": "box",
                                  "boxSize": [2, 1], "startLifetime": 10)");
  // With no start speed the particles remain where they were born. Eight frames at rate 64 give 64
  // of them, enough to fill the box well.
  world.Step(8, kFrame);
  ASSERT_EQ(still.particleCount(), 64);
  for (std::size_t i = 0; i < still.particles().size(); ++i) {
    Vec2 p = still.particles().Position(i);
    // The box is centred on the object, so a size of 2 by 1 reaches 1 to each side and 0.5 up and
    // down.
    EXPECT_LE(std::abs(p.x), 1.0f);
    EXPECT_LE(std::abs(p.y), 0.5f);
  }
}

// The centre of the first particle's quad as drawn.
Vec2 DrawnCenter(const ParticleSystem& system) {
  DrawList list;
  system.Draw(list);
  // Expects geometry as the first command; std::get throws if it is another kind, and there must
  // be at least one live particle.
  const auto& command = std::get<GeometryCommand>(list[0]);
  auto corners = list.VerticesOf(command);
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre whatever the size of
  // the quad.
  return {(corners[0].position.x + corners[2].position.x) / 2,
          (corners[0].position.y + corners[2].position.y) / 2};
}

TEST_F(Particles, LocalOnesMoveWithTheirObjectWorldOnesStayWhereTheyWereSent) {
  const struct {
    const char* space;
    Vec2 after;
  } cases[] = {{"local", {3, 1}}, {"world", {0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.space);
    ParticleSystem& system =
        Load(std::string(R"("rateOverTime": 0, "bursts": [{"time": 0, "count": 1}],
                            "startSpeed": 0, "startLifetime": 10, "simulationSpace": ")") +
             c.space + "\"");
    // The particle has to be born before its object moves, since the move is what tells the two
    // spaces apart.
    world.Step(1, kFrame);
    EXPECT_EQ(DrawnCenter(system), (Vec2{0, 0}));
    world.engine.Find("Sparks")->transform.localPosition = {3, 1, 0};
    world.Step(1, kFrame);
    EXPECT_EQ(DrawnCenter(system), c.after);
  }
}

TEST_F(Particles, GravityPullsAndSizeAndColourChangeOverTheLife) {
  // At half its life the size factor is halfway from 1 to 0, so a start size of 2 is drawn as 1.
  // The colour over life multiplies the start colour: red stays red and its alpha drops to 0.5.
  ParticleSystem& system = Load(R"("rateOverTime": 0, "bursts": [{"time": 0, "count": 1}],
      "startSpeed": 0, "startLifetime": 1, "gravity": [0, -8], "startSize": 2,
      "sizeOverLifetime": {"start": 1, "end": 0}, "startColor": "#ff0000",
      "colorOverLifetime": {"start": "#ffffff", "end": "#ffffff00"})");
  world.Step(1, kFrame);  // born
  world.Step(4, kFrame);  // half its life: fallen 8 * 0.125 * (1 + 2 + 3 + 4) * 0.125
  DrawList list;
  system.Draw(list);
  auto corners = list.VerticesOf(std::get<GeometryCommand>(list[0]));
  // Speed grows before the position moves in each step: speeds of 1, 2, 3 and 4 over 0.125 seconds
  // each add up to 1.25. Moving first would give 0.75, so swapping the two changes this result.
  EXPECT_FLOAT_EQ((corners[0].position.y + corners[2].position.y) / 2, -1.25f);
  EXPECT_FLOAT_EQ(corners[1].position.x - corners[0].position.x, 1.0f);  // half its start size
  EXPECT_EQ(corners[0].color, (Color{1, 0, 0, 0.5f}));
}

TEST_F(Particles, AThousandParticlesAreOneGeometryCommandAndOneDrawCall) {
  int calls[2] = {};
  const int counts[] = {10, 1000};
  for (int i = 0; i < 2; ++i) {
    // The cap of 5000 is above both counts, so neither burst is cut short. The camera is there for
    // the renderer; system.Draw below takes only the list.
    world.LoadScene("Sparks", R"({"objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [
          {"type": "Camera", "orthographicSize": 5}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "seed": 3,
          "rateOverTime": 0, "maxParticles": 5000, "startLifetime": 10, "startSize": 0.2,
          "bursts": [{"time": 0, "count": )" +
                                  std::to_string(counts[i]) + "}]}]}]}");
    world.Step(1, kFrame);
    auto& system = *world.engine.Find("Sparks")->GetComponent<ParticleSystem>();
    ASSERT_EQ(system.particleCount(), counts[i]);
    DrawList list;
    system.Draw(list);
    ASSERT_EQ(list.size(), 1u);
    // Four corners to a particle, so the thousand give 4000 vertices in a single command.
    EXPECT_EQ(list.VerticesOf(std::get<GeometryCommand>(list[0])).size(),
              static_cast<std::size_t>(counts[i]) * 4);
    OffscreenRenderer renderer(320, 180);
    renderer.renderer().SetTiming(true);
    renderer.Draw(world.engine);
    calls[i] = static_cast<int>(renderer.renderer().stats().drawCalls);
  }
  // The two totals are compared with each other and not with 1, so the test holds even if the
  // frame has other draw calls.
  EXPECT_EQ(calls[0], calls[1]);
}

TEST_F(Particles, BadDataStopsTheLoadNamingFileObjectAndField) {
  // Limits are tried just outside their range, as with 100001. A single lifetime is reported as a
  // range, "0 to 0", and an error inside a list names the index, as in "[0].count".
  const struct {
    const char* fields;
    const char* message;
  } cases[] = {
      {R"("rateOverTime": -1)", "ParticleSystem: rateOverTime: must not be negative, not -1"},
      {R"("maxParticles": 100001)",
       "ParticleSystem: maxParticles: must be from 0 to 100000, not 100001"},
      {R"("shape": "star")", "ParticleSystem: shape: expected one of point circle box, got a text"},
      {R"("startLifetime": "long")",
       "ParticleSystem: startLifetime: expected a number, got a text"},
      {R"("startLifetime": {"min": 1, "most": 2})",
       "ParticleSystem: startLifetime: unknown field most (expected min and max)"},
      {R"("startLifetime": 0)", "ParticleSystem: startLifetime: must be above 0, not 0 to 0"},
      {R"("bursts": [{"time": 0, "count": -3}])",
       "ParticleSystem: bursts: [0].count: must be from 0 to 100000, not -3"},
      {R"("simulationSpace": "sky")",
       "ParticleSystem: simulationSpace: expected one of local world, got a text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // AddScene stands outside the try block, so the error has to come from loading the scene and
    // not from adding it.
    world.AddScene("Broken", std::string(R"({"objects": [{"name": "Sparks", "components": [)") +
                                 R"({"type": "ParticleSystem", )" + c.fields + "}]}]}");
    try {
      world.engine.LoadSceneNow("Broken");
      // Reached only when nothing was thrown. ADD_FAILURE does not leave the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      std::string text = e.what();
      // Only the end is compared, which leaves room for a path before the file name. The check
      // below keeps the whole message on one line.
      EXPECT_TRUE(text.ends_with(std::string("Broken.json: object 'Sparks': ") + c.message))
          << text;
      EXPECT_EQ(text.find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tales
