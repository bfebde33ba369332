// The tale of the starry night as a child plays it: opened from the menu's shelf by taps on the
// packed books served on loopback, its stars burst by taps, the owl dragged to the front, the
// help menu opened and closed, the sun woken, and on by its button to the next tale. Pictures of
// the dark page, a burst, the glow and the lit page go to build/test-pictures/effects/.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/application.h"
#include "effects/light_2d.h"
#include "effects/particle_system.h"
#include "engine/engine.h"
#include "render/renderer.h"
#include "support/hang_guard.h"
#include "support/object_path.h"
#include "support/picture.h"
#include "support/scoped_env.h"
#include "support/screen_tap.h"
#include "support/temp_dir.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kBuild = fs::path(TALES_BINARY).parent_path().parent_path();
const fs::path kPictures = kBuild / "test-pictures" / "effects";

// Brightness of a picture's middle band, 0 to 255.
double MeanBrightness(const Picture& picture) {
  double sum = 0;
  int count = 0;
  for (int y = picture.height / 4; y < picture.height * 3 / 4; y += 4)
    for (int x = 0; x < picture.width; x += 4) {
      Pixel p = picture.At(x, y);
      sum += (p.r + p.g + p.b) / 3.0;
      ++count;
    }
  return sum / count;
}

class StarryNightTest : public ::testing::Test {
 protected:
  StarryNightTest() {
    // The shelf shows the Russian covers, as on a Russian device.
    env.SetDeviceLanguage("ru_RU.UTF-8");
    fs::create_directories(kPictures);
    app::StartOptions options;
    options.dataDir = data.path();
    options.contentDir = fs::path(TALES_SOURCE_DIR) / "content";
    options.serveContent = kBuild / "demo-content";
    app = std::make_unique<app::Application>(options);
    app->Start();
  }
  ~StarryNightTest() override { app.reset(); }

  Engine& engine() { return app->engine(); }
  void StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + testing::kHangGuard;
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
      engine().Step(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine().Step(1.0 / 60);
  }
  bool Shown(const std::string& path) { return engine().Find(path) != nullptr; }
  void Tap(const std::string& path) { TapWhere(engine(), path); }
  Picture Shot(const std::string& name) {
    renderer.Draw(engine());
    EXPECT_TRUE(renderer.SavePng(kPictures / (name + ".png")));
    return LoadPicture(kPictures / (name + ".png"));
  }
  // The shelf slot that shows the tale's cover, leafing the shelf on until one does.
  std::string CoverSlot() {
    for (int page = 0; page < 4; ++page) {
      for (int slot = 0; slot < 6; ++slot) {
        const std::string path = "MyBooks/" + std::to_string(slot);
        GameObject* cover = engine().Find(path);
        const Image* image = cover ? cover->GetComponent<Image>() : nullptr;
        if (image && image->sprite && image->sprite->name == "StarryNightRu") return path;
      }
      Tap("MyBooks/Down");
      Frames(2);
    }
    return "";
  }

  ScopedEnv env;
  TempDir data;
  std::unique_ptr<app::Application> app;
  OffscreenRenderer renderer{1280, 720};
};

TEST_F(StarryNightTest, FromTheShelfThroughTheNightAndTheSunriseToTheNextTale) {
  StepUntil([&] { return Shown("PolicyWindow/AcceptButton"); });
  Tap("PolicyWindow/AcceptButton");
  const std::string cover = CoverSlot();
  ASSERT_FALSE(cover.empty()) << "the tale is on the shelf";
  Tap(cover);
  StepUntil([&] { return engine().ActiveScene().name == "StarryNight"; });
  StepUntil([&] { return !Shown("AddressablesManager/Window"); });
  Frames(30);

  const Picture dark = Shot("1-dark-page");
  auto& night = *engine().Find("Night")->GetComponent<Light2D>();
  EXPECT_LT(night.intensity, 0.5f);

  // A tapped star bursts into sparks and its picture goes.
  auto& star = *engine().Find("Story/Star1")->GetComponent<ParticleSystem>();
  EXPECT_FALSE(star.IsPlaying());
  Tap("Story/Star1");
  Frames(8);
  EXPECT_GT(star.particleCount(), 0);
  EXPECT_FALSE(ActiveAt(engine(), "Story/Star1/Shape"));
  Shot("2-star-burst");
  for (const char* other : {"Story/Star2", "Story/Star3", "Story/Star4"}) {
    Tap(other);
    EXPECT_FALSE(ActiveAt(engine(), std::string(other) + "/Shape")) << other;
  }

  // The owl comes to the front of the magic hat while it is dragged over it.
  auto& owl = *engine().Find("Owl")->GetComponent<SpriteRenderer>();
  const Vec2 from = engine().Find("Owl")->WorldPosition().xy();
  const Vec2 hat = engine().Find("Hat")->WorldPosition().xy();
  PressWorldPoint(engine(), from);
  MoveWorldPoint(engine(), {(from.x + hat.x) / 2, from.y});
  MoveWorldPoint(engine(), hat);
  EXPECT_GT(owl.sortingOrder, engine().Find("Hat")->GetComponent<SpriteRenderer>()->sortingOrder);
  ReleaseWorldPoint(engine(), hat);
  EXPECT_NEAR(engine().Find("Owl")->WorldPosition().x, hat.x, 0.01);
  Shot("3-glow-and-owl-in-front");

  // The help menu opens and closes by its button.
  Tap("HelpButton");
  EXPECT_TRUE(Shown("HelpMenu"));
  Tap("HelpButton");
  EXPECT_FALSE(Shown("HelpMenu"));

  const SpriteRenderer& moon = *engine().Find("Moon")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(moon.color.a, 1.0f) << "the moon shines at night";
  Tap("SunButton");
  Frames(240);
  EXPECT_EQ(night.intensity, 1.0f);
  EXPECT_EQ(moon.color.a, 0.0f) << "the moon has set in the day sky";
  EXPECT_EQ(engine().Find("Sun")->GetComponent<SpriteRenderer>()->sortingLayerName, "Popup");
  EXPECT_FALSE(engine().Find("Owl")->GetComponent("Draggable")->enabled()) << "the owl sleeps";
  const Picture lit = Shot("4-lit-page");
  EXPECT_GT(MeanBrightness(lit), MeanBrightness(dark) + 40);

  ASSERT_TRUE(Shown("NextButton"));
  Tap("NextButton");
  StepUntil([&] { return engine().ActiveScene().name == "Kolobok"; });
}

}  // namespace
}  // namespace tales::testing
