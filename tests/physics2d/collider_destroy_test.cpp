// Colliders destroyed while they touch: what the other of the pair hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "physics2d/colliders.h"
#include "support/world.h"

namespace tales {
namespace {

// Notes the names of the objects its own object stops touching.
class TouchEnds : public Component {
 public:
  std::vector<std::string> ended;
  void OnTriggerEnd(Collider2D& other) override { ended.push_back(other.gameObject().name); }
};

TEST(Colliders, DestroyingOneOfATouchingPairLeavesNothingOfItForTheOther) {
  TypeRegistry::Global().Register<TouchEnds>("TouchEndsForTest");
  testing::World world;
  GameObject& stays = world.engine.CreateObject("Stays");
  stays.AddComponent<BoxCollider2D>().isTrigger = true;
  auto& heard = stays.AddComponent<TouchEnds>();
  GameObject& goes = world.engine.CreateObject("Goes");
  goes.AddComponent<BoxCollider2D>().isTrigger = true;
  world.Step(3);

  // Switched off at once and freed at the end of a frame too short for a physics step; the
  // steps after it have nothing of it left to tell.
  world.engine.Destroy(goes);
  world.Step(1, 0.001);
  world.Step(3);
  EXPECT_EQ(heard.ended, std::vector<std::string>{});

  GameObject& next = world.engine.CreateObject("Next");
  next.AddComponent<BoxCollider2D>().isTrigger = true;
  world.Step(3);
  next.SetActive(false);
  world.Step(3);
  EXPECT_EQ(heard.ended, std::vector<std::string>{"Next"}) << "a switched-off one still ends";
}

}  // namespace
}  // namespace tales
