// The window's renderer keeps the layers of a page that stand still in a picture of their own:
// what it shows must stay what a renderer drawing everything anew shows, frame after frame, as
// things move above the still layers and as the still ones change.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/drawable.h"
#include "engine/game_object.h"
#include "engine/type_registry.h"
#include "render/renderer.h"
#include "support/gl_target.h"
#include "support/picture.h"
#include "support/world.h"
#include "ui/sprite_renderer.h"

namespace tales {
namespace {

using testing::Picture;

// A picture in memory of one colour, replaced as a video replaces its frames.
class Screen : public Drawable {
 public:
  Screen() { Paint(40, 200, 90); }

  void Paint(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4)
      pixels_[i] = b, pixels_[i + 1] = g, pixels_[i + 2] = r, pixels_[i + 3] = 255;
    picture_.planes[0] = pixels_.data();
    picture_.pitches[0] = 8;
    picture_.width = picture_.height = 2;
    picture_.version = NewPictureVersion();
  }

  void Draw(DrawList& list) const override {
    Vec2 center = gameObject().WorldPosition().xy();
    list.Add(PixelsCommand{&picture_, {1, 1, 1, 1}, {center - Vec2{1, 1}, center + Vec2{1, 1}}});
  }

  static void Describe(TypeBuilder<Screen>& type) {
    type.Field("sortingLayerName", &Screen::sortingLayerName)
        .Field("sortingOrder", &Screen::sortingOrder);
  }

 private:
  std::array<std::uint8_t, 16> pixels_{};
  PixelPicture picture_;
};

// A board with a label, a screen and a point light under a dim night in the bottom layer, and a
// badge in the interface layer above them.
std::string Page(const std::string& volume) {
  std::string page = R"({"sprites": {
      "board": {"shape": "rectangle", "color": "#c03020", "size": [8, 6], "label": "Still",
                "labelColor": "#ffffff"},
      "badge": {"shape": "circle", "color": "#ffffff", "size": [1.5, 1.5]},
      "poster": {"file": "poster.png", "size": [1, 1]}},
    "objects": [
      {"name": "Camera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#404040"}]},
      {"name": "Board", "components": [{"type": "SpriteRenderer", "sprite": "board"}]},
      {"name": "Poster", "position": [-5, 2], "components": [
        {"type": "SpriteRenderer", "sprite": "poster", "sortingOrder": 2}]},
      {"name": "Screen", "position": [2, 1], "components": [
        {"type": "StillLayersTestScreen", "sortingOrder": 1}]},
      {"name": "Night", "components": [{"type": "Light2D", "intensity": 0.6,
        "targetSortingLayers": ["Default"]}]},
      {"name": "Lamp", "position": [-1, 0], "components": [{"type": "Light2D",
        "lightType": "point", "radius": 2.5, "color": "#ffe0a0", "intensity": 1.2,
        "targetSortingLayers": ["Default"]}]},
      {"name": "Badge", "components": [
        {"type": "SpriteRenderer", "sprite": "badge", "sortingLayerName": "UI"}]})";
  if (!volume.empty())
    page += R"(, {"name": "Post", "components": [{"type": "Volume", "bloom": )" + volume + "}]}";
  return page + "]}";
}

int Differing(const Picture& a, const Picture& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    count += a.pixels[i] == b.pixels[i] ? 0 : 1;
  return count;
}

TEST(StillLayers, TheWindowShowsWhatAFreshDrawingShowsAsThingsMoveAndChange) {
  TypeRegistry::Global().Register<Screen>("StillLayersTestScreen");
  testing::GlTarget gl(1280, 720);
  if (gl.target() == nullptr) GTEST_SKIP() << "no OpenGL here: " << SDL_GetError();
  testing::World world;
  for (const char* volume :
       {"", R"({"intensityOverride": true, "intensity": 6, "tintOverride": true,
                "tint": "#ffd0a0", "thresholdOverride": true, "threshold": 0.5})"}) {
    SCOPED_TRACE(volume);
    testing::WritePicture(world.dir / "poster.png", 4, 4, {250, 120, 20});
    world.LoadScene("Page", Page(volume));
    world.Step(1, 0);
    GameObject& badge = *world.engine.Find("Badge");
    Renderer window(gl.target());
    window.SetTiming(true);
    std::vector<std::int64_t> calls;
    for (int frame = 0; frame < 10; ++frame) {
      SCOPED_TRACE(frame);
      // The badge moves for three frames, then the whole page stands still but for two changes.
      badge.SetWorldPosition({-6.0f + static_cast<float>(std::min(frame, 2)), -3.5f, 0});
      if (frame == 4)
        world.engine.Find("Board")->GetComponent<SpriteRenderer>()->color = {0.4f, 1, 0.6f, 1};
      if (frame == 6) world.engine.Find("Screen")->GetComponent<Screen>()->Paint(250, 250, 40);
      window.Draw(world.engine);
      Picture shown = gl.Read(world.dir / "shown.png");
      calls.push_back(window.stats().drawCalls);
      const auto& texts = window.drawnTexts();
      EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                              [](const DrawnText& text) { return text.text == "Still"; }));
      EXPECT_EQ(Differing(shown, gl.Draw(world.engine, true, world.dir / "fresh.png")), 0);
    }
    // Once still for two frames, the bottom layer comes from its picture, with its light, and
    // then the whole page.
    EXPECT_LT(calls[2], calls[0]);
    EXPECT_LT(calls[9], calls[2]);

    // A picture written over shows from the frame after the one that read it again.
    testing::WritePicture(world.dir / "poster.png", 4, 4, {20, 120, 250});
    std::filesystem::last_write_time(
        world.dir / "poster.png",
        std::filesystem::last_write_time(world.dir / "poster.png") + std::chrono::seconds(2));
    window.Draw(world.engine);
    window.Draw(world.engine);
    Picture shown = gl.Read(world.dir / "shown.png");
    EXPECT_EQ(Differing(shown, gl.Draw(world.engine, true, world.dir / "fresh.png")), 0);
  }
}

}  // namespace
}  // namespace tales
