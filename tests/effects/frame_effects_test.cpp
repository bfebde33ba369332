#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "effects/light_2d.h"
#include "effects/volume.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "support/world.h"

namespace tales {
namespace {

// Lights and volumes say what they do to the frame in the draw list, so what a scene's lights do
// is read without drawing it.
class FrameEffects : public ::testing::Test {
 protected:
  DrawList Collected() {
    DrawList list;
    world.engine.VisitActive([&](GameObject& object) {
      for (const auto& owned : object.components())
        if (const auto* effect = dynamic_cast<const FrameEffect*>(owned.get());
            effect != nullptr && owned->enabled())
          effect->AddTo(list);
      return true;
    });
    return list;
  }

  testing::World world;
};

TEST_F(FrameEffects, ALightIsWhereItsObjectIsWithItsStrengthAndItsLayers) {
  world.LoadScene("Room", R"({"objects": [
    {"name": "Lamp", "position": [2, 1, 0], "scale": [2, 2, 1], "children": [
      {"name": "Bulb", "position": [1, 0, 0], "components": [
        {"type": "Light2D", "lightType": "point", "color": [1, 0.5, 0, 1], "intensity": 2,
         "radius": 1.5, "falloff": 3, "targetSortingLayers": ["Default"]}]}]},
    {"name": "Night", "components": [{"type": "Light2D"}]}
  ]})");
  world.engine.Find("Night")->GetComponent<Light2D>()->SetIntensity(-1);
  DrawList list = Collected();
  ASSERT_EQ(list.lights().size(), 2u);
  const LightCommand& bulb = list.lights()[0];
  EXPECT_FALSE(bulb.global);
  EXPECT_FLOAT_EQ(bulb.position.x, 4);
  EXPECT_FLOAT_EQ(bulb.position.y, 1);
  EXPECT_FLOAT_EQ(bulb.radius, 3);
  EXPECT_FLOAT_EQ(bulb.falloff, 3);
  EXPECT_FLOAT_EQ(bulb.strength.g, 1);
  EXPECT_TRUE(bulb.Lights("Default"));
  EXPECT_FALSE(bulb.Lights("UI"));
  const LightCommand& night = list.lights()[1];
  EXPECT_TRUE(night.global);
  EXPECT_FLOAT_EQ(night.strength.r, 0);  // a negative intensity is dark, not a negative light
  EXPECT_TRUE(night.Lights("UI"));       // a light that names no layer lights them all

  world.engine.Find("Night")->GetComponent<Light2D>()->SetEnabled(false);
  EXPECT_EQ(Collected().lights().size(), 1u);
}

TEST_F(FrameEffects, TheFirstVolumeGivesTheFrameItsBloom) {
  world.LoadScene("Glow", R"({"objects": [
    {"name": "First", "components": [{"type": "Volume", "bloom": {"threshold": 0.3,
        "thresholdOverride": true}}]},
    {"name": "Second", "components": [{"type": "Volume", "bloom": {"intensity": 4,
        "intensityOverride": true}}]}
  ]})");
  auto bloom = Collected().bloom();
  ASSERT_TRUE(bloom.has_value());
  EXPECT_FLOAT_EQ(bloom->threshold, 0.3f);
  EXPECT_FLOAT_EQ(bloom->intensity, 0);  // the first volume does not glow, whatever follows it
  world.engine.Find("First")->SetActive(false);
  EXPECT_FLOAT_EQ(Collected().bloom()->intensity, 4);
}

}  // namespace
}  // namespace tales
