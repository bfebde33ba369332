/*
 * Wraps a callback with WhileAlive and calls it before, during and after the end of its
 * component's object. The wrapper passes the component in while it exists and does nothing
 * afterwards, even when a new object has been created since.
 */
#include "engine/while_alive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_types.h"
#include "support/world.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;

TEST(WhileAlive, ACallbackRunsWithItsComponentUntilItsObjectIsGone) {
  RegisterTestTypes();
  World world;
  GameObject& owl = world.engine.CreateObject("Owl");
  std::vector<std::string> heard;
  std::function<void(const std::string&)> callback =
      WhileAlive(owl.AddComponent<Recorder>(), [&heard](Recorder& self, const std::string& word) {
        heard.push_back(self.gameObject().name + " " + word);
      });
  callback("hoot");
  world.engine.Destroy(owl);
  // Destroy only marks the object; it lasts until the next step, so this call is still heard.
  callback("at the end of its frame");
  world.Step();
  callback("gone");
  // A new object in the freed slot is not the old one.
  world.engine.CreateObject("Crow").AddComponent<Recorder>();
  callback("again");
  EXPECT_THAT(heard, ElementsAre("Owl hoot", "Owl at the end of its frame"));
}

}  // namespace
}  // namespace tales::testing
