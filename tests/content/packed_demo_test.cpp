// The demo content as `make run` serves it, packed and served by Debian's nginx: a book by its
// content key, a book from its bundle address, the art of a scene and a package.

#include <gtest/gtest.h>

#include "app/pack_tool.h"
#include "content/content_test_world.h"
#include "content/load_scene_script.h"
#include "delivery/patcher.h"
#include "support/nginx.h"
#include "ui/sprite_renderer.h"

namespace tales::testing {
namespace {

// A single world takes in all the kinds of content one after another, so each part also runs with
// the earlier ones already loaded.
TEST_F(ContentTest, ThePackedDemoContentPlaysThroughNginx) {
  if (!HaveNginx()) GTEST_SKIP() << "nginx is not installed";
  TempDir served;
  app::PackContent(std::filesystem::path(TALES_SOURCE_DIR) / "content", served / "site");
  // nginx may run its workers as another user, who must be able to read the temporary folder.
  OpenToEveryone(served.path());
  Nginx nginx(served / "nginx", served / "site");
  ASSERT_TRUE(nginx.WaitUntilReady()) << nginx.ErrorLog();
  // Set before Start, so that the new world asks nginx and not the fixture's own server.
  url = nginx.Url("/");
  Start();

  OpenMenu(R"({"name": "Loader",
    "components": [{"type": "LoadSceneScript", "loadScreen": "Loader/Screen",
                    "tryAgain": "Loader/Screen/TryAgain", "progress": "Loader/Screen/Progress"}],
    "children": [{"name": "Screen", "active": false, "children": [
      {"name": "Progress", "components": [{"type": "Text"}]},
      {"name": "TryAgain", "active": false}]}]})");
  // The loader turns 2021 into 2022-1 before asking, so the packed site has to offer the bundle
  // there.
  Object("Loader").GetComponent<LoadSceneScript>()->LoadFullScene("DemoCottage",
                                                                  "bundles/2021/DemoCottage.zip");
  ASSERT_TRUE(world->StepUntil([&] { return world->engine.Find("Cottage") != nullptr; }));

  Manager().LoadSceneByName("DemoTale");
  ASSERT_TRUE(StepUntilLogged("DemoTale successfully loaded."));
  // The opened scene fetches its art in a download of its own, so the sprite can be read only
  // after this line appears.
  ASSERT_TRUE(StepUntilLogged("Изображение распаковано!"));
  world->Step();
  auto* ball = world->engine.Find("Ball")->GetComponent<SpriteRenderer>();
  ASSERT_NE(ball->sprite, nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(ball->sprite->file));

  auto install = ContentPatcher().Install("DemoPackage");
  ASSERT_TRUE(world->StepUntil([&] { return install->isDone(); }));
  // gtest evaluates the streamed message only when the check fails, so an absent error is never
  // dereferenced.
  EXPECT_FALSE(install->error()) << *install->error();
  world->engine.LoadScene("DemoPackage");
  world->Step(2);
  EXPECT_NE(world->engine.Find("Title"), nullptr);
}

}  // namespace
}  // namespace tales::testing
