// The clay masterclass as a child meets it: the demo's menu and the packed masterclass bundle
// served on loopback inside the application, the cover tapped on the second shelf, the lesson
// started from its preview and its knob dragged.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/pack_tool.h"
#include "support/object_path.h"
#include "support/picture.h"
#include "support/scoped_env.h"
#include "support/screen_tap.h"
#include "support/temp_dir.h"
#include "ui/widgets.h"
#include "video/video_player.h"
#include "video_world.h"

namespace tales {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr float kBarY = -3.75f;  // the bar runs from x -5 to 5 below the lesson

class MasterclassFromTheShelf : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("LC_ALL", "C");
    const fs::path source = fs::path(TALES_SOURCE_DIR) / "content";
    const fs::path content = dir / "content";
    fs::create_directories(content / "books");
    fs::copy_file(source / "settings.json", content / "settings.json");
    fs::copy(source / "scenes", content / "scenes", fs::copy_options::recursive);
    fs::copy(source / "bundles", content / "bundles", fs::copy_options::recursive);
    app::PackContent(content, dir / "site");
    app::StartOptions options;
    options.dataDir = dir / "data";
    options.contentDir = content;
    options.serveContent = dir / "site";
    application = std::make_unique<app::Application>(options);
  }

  Engine& engine() { return application->engine(); }

  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine().Step(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  void Seconds(double seconds) {
    for (int i = static_cast<int>(seconds * 60 + 0.5); i > 0; --i)
      engine().Step(1.0 / 60);
  }

  testing::Picture Draw(const std::string& name) {
    OffscreenRenderer renderer(1280, 720);
    renderer.Draw(engine());
    fs::create_directories(testing::kVideoPictures);
    const fs::path file = testing::kVideoPictures / (name + ".png");
    EXPECT_TRUE(renderer.SavePng(file));
    return testing::LoadPicture(file);
  }

  testing::ScopedEnv env;
  testing::TempDir dir;
  std::unique_ptr<app::Application> application;
};

TEST_F(MasterclassFromTheShelf, PlaysFromItsCoverAndPreviewAndItsKnobTakesItBack) {
  RegisterVideoTypes();
  application->Start();
  ASSERT_TRUE(StepUntil([&] { return engine().Find("PolicyWindow/AcceptButton") != nullptr; }));
  testing::TapWhere(engine(), "PolicyWindow/AcceptButton");
  // Page on along the second shelf until the clay cover shows.
  std::string slot;
  for (int page = 0; page < 4 && slot.empty(); ++page) {
    Seconds(0.3);
    for (int i = 0; i < 6 && slot.empty(); ++i) {
      const std::string path = "VipBooks/" + std::to_string(i);
      const GameObject* book = engine().Find(path);
      const Image* image = book ? book->GetComponent<Image>() : nullptr;
      if (testing::ActiveAt(engine(), path) && image && image->sprite &&
          image->sprite->name == "ClayRu")
        slot = path;
    }
    if (slot.empty()) testing::TapWhere(engine(), "VipBooks/Down");
  }
  ASSERT_FALSE(slot.empty());
  testing::TapWhere(engine(), slot);
  ASSERT_TRUE(StepUntil([&] { return testing::ActiveAt(engine(), "EventPreviewWindow/Play"); }));
  testing::TapWhere(engine(), "EventPreviewWindow/Play");
  ASSERT_TRUE(StepUntil([&] { return engine().Find("Cinema") != nullptr; }));
  auto* player = engine().Find("Cinema")->GetComponent<VideoPlayer>();
  ASSERT_TRUE(StepUntil([&] { return player->isPrepared() && !player->isSeeking(); }));

  // It opens on its title card, playing, with the pause button shown.
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(testing::ActiveAt(engine(), "VideoControls/Pause"));
  Seconds(1);
  EXPECT_GT(player->frame(), 100);
  const testing::Picture card = Draw("masterclass-title-card");
  // The lesson's sky in the middle of the plane, not the black of a plane without a picture.
  EXPECT_TRUE(testing::Near(card.At(640, 300), {0xea, 0xf6, 0xff}, 12));

  // The knob follows the playing video; dragged to the bar's start and let go, the lesson plays
  // from its first frame.
  const GameObject* knob = engine().Find("VideoControls/Bar/Knob");
  const Vec2 knobAt = knob->WorldPosition().xy();
  EXPECT_GT(knobAt.x, -5);
  testing::PressWorldPoint(engine(), knobAt);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(testing::ActiveAt(engine(), "VideoControls/Play"));
  for (float x = knobAt.x; x > -6; x -= 0.5f)
    testing::MoveWorldPoint(engine(), {x, kBarY});
  testing::ReleaseWorldPoint(engine(), {-6, kBarY});
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 0);
  EXPECT_NEAR(knob->WorldPosition().x, -5, 0.01);
  ASSERT_TRUE(StepUntil([&] { return !player->isSeeking(); }));
  Seconds(0.5);
  EXPECT_LT(player->frame(), 20);
  Draw("masterclass-from-the-start");
}

}  // namespace
}  // namespace tales
