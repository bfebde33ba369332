// Pictures of 2D lights and bloom drawn off-screen, a few kept in build/test-pictures/effects for
// a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "effects/light_2d.h"
#include "engine/game_object.h"
#include "render/renderer.h"
#include "support/gl_target.h"
#include "support/picture.h"
#include "support/world.h"

namespace tales {
namespace {

namespace fs = std::filesystem;
using testing::LoadPicture;
using testing::Picture;
using testing::Pixel;

const fs::path kPictures =
    fs::path(TALES_BINARY).parent_path().parent_path() / "test-pictures" / "effects";

// A camera showing 10 units of height over a grey background: 72 design pixels a unit.
constexpr const char* kCamera =
    R"({"name": "Camera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#808080"}]})";

// A red board in the back layer and a blue badge in the interface layer, both at the centre.
constexpr const char* kBoard =
    R"({"name": "Board", "components": [
         {"type": "SpriteRenderer", "sprite": "board", "sortingLayerName": "Default"}]},
       {"name": "Badge", "position": [5, 0], "components": [
         {"type": "SpriteRenderer", "sprite": "badge", "sortingLayerName": "UI"}]})";
constexpr const char* kBoardSprites =
    R"("board": {"shape": "rectangle", "color": "#c03020", "size": [8, 8]},
       "badge": {"shape": "rectangle", "color": "#2040c0", "size": [2, 2]})";

class Effects : public ::testing::Test {
 protected:
  void Show(const std::string& objects, const std::string& sprites) {
    world.LoadScene("Lit", R"({"sprites": {)" + sprites + R"(}, "objects": [)" + kCamera + ", " +
                               objects + "]}");
    world.Step(1, 0);
  }

  // Draws a frame; `keep` names a copy for people to look at.
  Picture Draw(const std::string& keep = "") {
    OffscreenRenderer renderer(1280, 720);
    renderer.Draw(world.engine);
    fs::path file = world.dir / "frame.png";
    EXPECT_TRUE(renderer.SavePng(file));
    if (!keep.empty()) {
      fs::create_directories(kPictures);
      EXPECT_TRUE(renderer.SavePng(kPictures / (keep + ".png")));
    }
    return LoadPicture(file);
  }

  testing::World world;
};

int Differing(const Picture& a, const Picture& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    count += a.pixels[i] == b.pixels[i] ? 0 : 1;
  return count;
}

int Brightness(Pixel p) {
  return p.r + p.g + p.b;
}

constexpr Pixel kBoardColour{0xc0, 0x30, 0x20};
constexpr Pixel kBadgeColour{0x20, 0x40, 0xc0};
constexpr Pixel kGrey{0x80, 0x80, 0x80};

TEST_F(Effects, AGlobalLightDarkensItsLayersAndAtFullWhiteChangesNothing) {
  Show(kBoard, kBoardSprites);
  Picture plain = Draw();
  ASSERT_EQ(plain.At(640, 360), kBoardColour);
  ASSERT_EQ(plain.At(1000, 360), kBadgeColour);

  const std::string global =
      R"(, {"name": "Sun", "components": [{"type": "Light2D", "lightType": "global", )";
  Show(kBoard + global + R"("intensity": 1}]})", kBoardSprites);
  EXPECT_EQ(Differing(Draw(), plain), 0);

  Show(kBoard + global + R"("intensity": 0, "targetSortingLayers": ["Default"]}]})", kBoardSprites);
  Picture dark = Draw("global-light-0");
  EXPECT_EQ(dark.At(640, 360), (Pixel{0, 0, 0}));
  EXPECT_EQ(dark.At(1000, 360), kBadgeColour);  // its layer is not lit by it
  EXPECT_EQ(dark.At(40, 40), kGrey);            // nor is the background

  // The intensity is set from code, as a behaviour would.
  world.engine.Find("Sun")->GetComponent<Light2D>()->SetIntensity(0.5f);
  Picture half = Draw();
  EXPECT_TRUE(testing::Near(half.At(640, 360), {0x60, 0x18, 0x10}, 1));

  // Every layer when it names none, tinted by its colour.
  Show(kBoard + global + R"("intensity": 1, "color": "#00ff00"}]})", kBoardSprites);
  Picture green = Draw();
  EXPECT_EQ(green.At(640, 360), (Pixel{0, 0x30, 0}));
  EXPECT_EQ(green.At(1000, 360), (Pixel{0, 0x40, 0}));
}

TEST_F(Effects, APointLightBrightensItsCentreMoreThanItsEdge) {
  Show(kBoard + std::string(R"(,
       {"name": "Night", "components": [{"type": "Light2D", "intensity": 0.3,
         "targetSortingLayers": ["Default"]}]},
       {"name": "Lamp", "position": [-1, 0], "components": [{"type": "Light2D",
         "lightType": "point", "radius": 2.5, "color": "#ffe0a0", "intensity": 1.2,
         "targetSortingLayers": ["Default"]}]})"),
       kBoardSprites);
  Picture lit = Draw("point-light");
  // The lamp is at 568 across; its radius reaches 180 pixels.
  Pixel centre = lit.At(568, 360), halfway = lit.At(658, 360), edge = lit.At(740, 360),
        beyond = lit.At(820, 360);
  EXPECT_GT(Brightness(centre), Brightness(halfway));
  EXPECT_GT(Brightness(halfway), Brightness(edge));
  EXPECT_TRUE(testing::Near(beyond, {0x3a, 0x0e, 0x0a}, 1));  // the night light alone
  EXPECT_GT(centre.r, kBoardColour.r);                        // brighter than authored
  EXPECT_EQ(lit.At(1000, 360), kBadgeColour);                 // the lamp keeps to its layer
  EXPECT_EQ(lit.At(40, 40), kGrey);
}

constexpr const char* kSpotSprites =
    R"("spot": {"shape": "rectangle", "color": "#ffffff", "size": [1, 1]},
       "dim": {"shape": "rectangle", "color": "#303030", "size": [4, 4]})";

// A black frame with a white spot in the middle and a dim square on the left.
std::string Spot(const std::string& volume) {
  std::string scene = R"({"name": "Spot", "components": [
        {"type": "SpriteRenderer", "sprite": "spot"}]},
      {"name": "Dim", "position": [-6, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "dim"}]})";
  if (!volume.empty())
    scene += R"(, {"name": "Post", "components": [{"type": "Volume", "bloom": )" + volume + "}]}";
  return scene;
}

// A black frame with the spot and the dim square, under a bloom of `volume` when it is not empty.
void ShowSpot(testing::World& world, const std::string& volume) {
  world.LoadScene("Bloom", R"({"sprites": {)" + std::string(kSpotSprites) +
                               R"(}, "objects": [{"name": "Camera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000"}]},
        )" + Spot(volume) + "]}");
  world.Step(1, 0);
}

constexpr const char* kOrangeBloom =
    R"({"intensityOverride": true, "intensity": 2, "tintOverride": true, "tint": "#ff6020",
        "thresholdOverride": true, "threshold": 0.5})";

TEST_F(Effects, BloomGlowsAroundBrightPartsInItsTintAndLeavesDarkOnesAlone) {
  auto show = [&](const std::string& volume) { ShowSpot(world, volume); };
  show("");
  Picture plain = Draw();
  ASSERT_EQ(plain.At(640, 360), (Pixel{255, 255, 255}));
  ASSERT_EQ(plain.At(640, 420), (Pixel{0, 0, 0}));

  // Nothing overridden, or an intensity of 0, leaves every pixel as it was.
  for (const char* none : {R"({})", R"({"intensityOverride": true, "intensity": 0})",
                           R"({"intensityOverride": true, "intensity": -3})",
                           R"({"intensity": 5, "tintOverride": true, "tint": "#ff0000"})"}) {
    SCOPED_TRACE(none);
    show(none);
    EXPECT_EQ(Differing(Draw(), plain), 0);
  }

  show(kOrangeBloom);
  Picture glowing = Draw("bloom");
  Pixel near = glowing.At(640, 420);  // 24 pixels below the spot's edge
  EXPECT_GT(near.r, 20);
  EXPECT_GT(near.r, near.g);
  EXPECT_GT(near.g, near.b);
  EXPECT_EQ(glowing.At(640, 360), (Pixel{255, 255, 255}));
  EXPECT_EQ(glowing.At(640, 700), (Pixel{0, 0, 0}));  // far away it stays dark
  // The dim square is below the threshold: it and the dark around it are as they were.
  EXPECT_EQ(glowing.At(208, 360), plain.At(208, 360));
  EXPECT_EQ(glowing.At(40, 360), (Pixel{0, 0, 0}));
}

// The window's OpenGL renderer keeps the bloom on its device: the same glow, near enough.
TEST_F(Effects, BloomOnOpenGlGlowsLikeTheExactOne) {
  ShowSpot(world, kOrangeBloom);
  Picture exact = Draw();
  testing::GlTarget gl(1280, 720);
  if (gl.target() == nullptr) GTEST_SKIP() << "no OpenGL here: " << SDL_GetError();
  fs::create_directories(kPictures);
  Picture glowing = gl.Draw(world.engine, true, kPictures / "bloom-opengl.png");
  for (int y : {400, 420, 450}) {
    SCOPED_TRACE(y);
    Pixel near = glowing.At(640, y), wanted = exact.At(640, y);
    EXPECT_GT(near.r, near.g);
    EXPECT_GT(near.g, near.b);
    EXPECT_NEAR(near.r, wanted.r, 16);
    EXPECT_NEAR(near.g, wanted.g, 16);
  }
  EXPECT_EQ(glowing.At(640, 360), (Pixel{255, 255, 255}));
  EXPECT_EQ(glowing.At(640, 700), (Pixel{0, 0, 0}));
  EXPECT_EQ(glowing.At(208, 360), exact.At(208, 360));
  EXPECT_EQ(glowing.At(40, 360), (Pixel{0, 0, 0}));

  // Without a glow to add, the frame is as drawn.
  ShowSpot(world, "");
  Picture plain = gl.Draw(world.engine, true, world.dir / "plain.png");
  ShowSpot(world, R"({"intensityOverride": true, "intensity": 1, "thresholdOverride": true,
                      "threshold": 1})");
  EXPECT_EQ(Differing(gl.Draw(world.engine, true, world.dir / "none.png"), plain), 0);
}

TEST_F(Effects, ParticlesShowAsSoftDotsOrTheirSpriteInTheirPlaceInTheOrder) {
  Show(R"({"name": "Fountain", "position": [-3, -2], "components": [{"type": "ParticleSystem",
           "seed": 11, "rateOverTime": 60, "startSpeed": {"min": 2, "max": 4}, "startLifetime": 2,
           "startSize": {"min": 0.3, "max": 0.6}, "gravity": [0, -3], "direction": [0, 1],
           "spreadAngle": 40, "startColor": {"min": "#ffe040", "max": "#ff6020"},
           "colorOverLifetime": {"start": "#ffffff", "end": "#ffffff00"},
           "sizeOverLifetime": {"start": 1, "end": 0.3}}]},
       {"name": "Stars", "position": [3, 0], "components": [{"type": "ParticleSystem",
           "seed": 12, "rateOverTime": 0, "bursts": [{"time": 0, "count": 40}], "shape": "circle",
           "radius": 1.5, "startSpeed": 0, "startLifetime": 10, "sprite": "star",
           "startSize": 0.3, "sortingOrder": 2}]},
       {"name": "Card", "position": [3, 0], "components": [
         {"type": "SpriteRenderer", "sprite": "card", "sortingOrder": 1}]})",
       R"("star": {"shape": "circle", "color": "#ffffff"},
          "card": {"shape": "rectangle", "color": "#2040c0", "size": [4, 4]})");
  world.Step(60, 1.0 / 60);
  Picture picture = Draw("particles");
  // The stars are drawn over the card, the fountain rises above its emitter and fades.
  int stars = 0, fountain = 0;
  for (int y = 216; y < 504; ++y)
    for (int x = 712; x < 1000; ++x)
      stars += picture.At(x, y) == Pixel{255, 255, 255} ? 1 : 0;
  for (int y = 200; y < 504; ++y)
    for (int x = 300; x < 560; ++x)
      fountain += picture.At(x, y).r > 0xa0 && picture.At(x, y).b < 0x80 ? 1 : 0;
  EXPECT_GT(stars, 40 * 100);
  EXPECT_GT(fountain, 500);
  EXPECT_EQ(picture.At(40, 40), kGrey);
}

}  // namespace
}  // namespace tales
