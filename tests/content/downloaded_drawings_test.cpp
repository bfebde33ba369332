// A downloaded book is packed, so it shows PNG pictures only: an SVG drawing in it, by any name,
// is refused as broken scene data instead of being drawn on the main thread without bounds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/content_test_world.h"
#include "engine/engine.h"
#include "render/renderer.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using ::testing::HasSubstr;

constexpr const char* kSky = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
  <rect width="20" height="10" fill="#0000ff"/></svg>)";

std::string SkyScene(const std::string& sprite) {
  return R"({"sprites": {"sky": )" + sprite + R"(},
    "objects": [{"name": "Sky", "components": [{"type": "SpriteRenderer", "sprite": "sky"}]},
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";
}

class DownloadedDrawings : public ContentTest {};

TEST_F(DownloadedDrawings, ASceneWithAnSvgSpriteIsRefusedAndOneWithPicturesOpens) {
  struct Case {
    std::string key, sprite, refusal;
  };
  const Case cases[] = {
      {"OwnDrawing", R"({"file": "art/sky.svg", "size": [2, 1]})",
       "file: art/sky.svg is an SVG drawing; downloaded content shows the PNG pictures"},
      {"LoudName", R"({"file": "art/sky.SVG", "size": [2, 1]})", "file: art/sky.SVG is an SVG"},
      {"ClipArt", R"({"drawing": "animals/bugs/ladybug_01.svg"})",
       "drawing: animals/bugs/ladybug_01.svg is an SVG drawing"},
      {"Picture", R"({"file": "art/sky.png", "size": [2, 1]})", ""},
      {"Disguised", R"({"file": "art/sky-svg.png", "size": [2, 1]})", ""},
  };
  for (const Case& c : cases)
    site.AddKey(
        c.key, c.key, c.key + ".json",
        {site.AddZip("addressables/" + c.key + ".zip",
                     {{c.key + ".json", SkyScene(c.sprite)},
                      {"art/sky.svg", kSky},
                      {"art/sky.SVG", kSky},
                      {"art/sky-svg.png", kSky},
                      {"art/sky.png",
                       ReadFile(TALES_SOURCE_DIR "/content/books/DemoTale/art/speaker.png")}})});
  site.Publish(*server);
  Start();
  OpenMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    log.Clear();
    Manager().LoadSceneByName(c.key);
    if (c.refusal.empty()) {
      ASSERT_TRUE(StepUntilLogged(c.key + " successfully loaded."));
      world->Step();
      EXPECT_NE(world->engine.Find("Sky"), nullptr);
      // A picture is told by its bytes: an SVG by another name is not drawn.
      OffscreenRenderer(320, 180).Draw(world->engine);
      EXPECT_EQ(LoggedWith("Cannot draw the image ", "not a PNG or JPEG picture"),
                c.key == "Disguised");
      continue;
    }
    ASSERT_TRUE(world->StepUntil([&] { return LoggedWith("", c.refusal); }));
    EXPECT_TRUE(LoggedWith("", "sprite 'sky'"));
    // The window shows the failure, with its retry, as for any broken scene.
    EXPECT_TRUE(world->StepUntil([&] { return Active("AddressablesManager/Window/TryAgain"); }));
    EXPECT_EQ(world->engine.Find("Sky"), nullptr);
    Object("AddressablesManager/Window/Close").GetComponent<Button>()->OnTap();
  }
}

}  // namespace
}  // namespace tales::testing
