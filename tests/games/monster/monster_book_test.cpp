// The demo book of the monster counting game, packed and served on loopback as the application
// gets it: opened, every egg tapped open and every plate dragged to its monster on the screen,
// up to the win page. Pictures of the start, the plates and the win go to
// build/test-pictures/games for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/pack_tool.h"
#include "content/addressables_manager.h"
#include "effects/particle_system.h"
#include "engine/engine.h"
#include "render/renderer.h"
#include "sound/sound.h"
#include "support/object_path.h"
#include "support/scoped_env.h"
#include "support/screen_tap.h"
#include "support/temp_dir.h"
#include "ui/camera.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kPictures =
    fs::path(TALES_BINARY).parent_path().parent_path() / "test-pictures" / "games";

class MonsterBook : public ::testing::Test {
 protected:
  MonsterBook() {
    env.Set("LC_ALL", "C");
    app::PackContent(fs::path(TALES_SOURCE_DIR) / "content", dir / "site");
    app::StartOptions options;
    options.dataDir = dir / "data";
    options.contentDir = fs::path(TALES_SOURCE_DIR) / "content";
    options.serveContent = dir / "site";
    app = std::make_unique<app::Application>(options);
    app->Start();
  }
  ~MonsterBook() override {
    app.reset();
    AudioListener::SetPause(false);
  }

  Engine& engine() { return app->engine(); }
  void StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
      engine().Step(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
  }
  bool Shown(const std::string& path) { return ActiveAt(engine(), path); }
  Vec2 Where(const std::string& path) { return ObjectAt(engine(), path).WorldPosition().xy(); }
  Vec2 Screen(Vec2 world) {
    return Camera::main(engine())->WorldToScreenPoint({world.x, world.y, 0});
  }
  void Picture(const std::string& name) {
    fs::create_directories(kPictures);
    OffscreenRenderer renderer(1280, 720);
    renderer.Draw(engine());
    EXPECT_TRUE(renderer.SavePng(kPictures / (name + ".png")));
  }
  // A child's drag: down on the plate, along to the monster in a few moves, a moment there, up.
  void Drag(Vec2 from, Vec2 to) {
    engine().input().Report(true, Screen(from));
    engine().Step(1.0 / 60);
    for (int i = 1; i <= 6; ++i) {
      const float t = static_cast<float>(i) / 6;
      engine().input().Report(true,
                              Screen({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
      engine().Step(1.0 / 60);
    }
    engine().Step(1.0 / 60);
    engine().Step(1.0 / 60);
    engine().input().Report(false, Screen(to));
    engine().Step(1.0 / 60);
  }

  ScopedEnv env;
  TempDir dir;
  std::unique_ptr<app::Application> app;
};

TEST_F(MonsterBook, TenMonstersOpenedAndFedByTapsAndDragsUpToTheWinPage) {
  StepUntil([&] { return engine().Find("AddressablesManager") != nullptr; });
  engine()
      .Find("AddressablesManager")
      ->GetComponent<AddressablesManager>()
      ->LoadSceneByName("Games-Monster");
  StepUntil([&] { return engine().ActiveScene().name == "Monster" && Shown("Game/Monsters"); });
  StepUntil([&] { return !Shown("AddressablesManager/Window"); });
  engine().Step(1.0 / 60);
  Picture("monster-start");

  // The zero egg opens by itself; the others open by as many taps as their stars.
  const std::string monsters = "Game/Monsters/Monster";
  for (int n = 1; n <= 9; ++n)
    for (int tap = 0; tap < n; ++tap)
      TapWorldPoint(engine(), Where(monsters + std::to_string(n)));
  for (int frame = 0; frame < 150; ++frame)
    engine().Step(1.0 / 60);
  for (int n = 0; n <= 9; ++n)
    EXPECT_FALSE(Shown(monsters + std::to_string(n) + "/Egg")) << n;
  ASSERT_TRUE(Shown("Game/CookieBoard"));
  Picture("monster-plates");

  // A wrong plate first: it is refused and comes back.
  const std::string plates = "Game/CookieBoard/Cookies/Plate";
  const Vec2 home = Where(plates + "3");
  Drag(home, Where(monsters + "4"));
  EXPECT_TRUE(Shown(plates + "3"));
  EXPECT_EQ(Where(plates + "3").x, home.x);
  for (int n = 0; n <= 9; ++n) {
    Drag(Where(plates + std::to_string(n)), Where(monsters + std::to_string(n)));
    EXPECT_FALSE(Shown(plates + std::to_string(n))) << n;
    if (n == 5) Picture("monster-fed-half");
  }
  EXPECT_FALSE(Shown("Game/CookieBoard"));
  EXPECT_TRUE(ObjectAt(engine(), "WinSound").GetComponent<AudioSource>()->isPlaying());
  EXPECT_GT(ObjectAt(engine(), "WinFx").GetComponent<ParticleSystem>()->particleCount(), 0);
  for (int frame = 0; frame < 30; ++frame)
    engine().Step(1.0 / 60);
  Picture("monster-win-fx");
  StepUntil([&] { return Shown("WinPage"); });
  engine().Step(1.0 / 60);
  Picture("monster-win");

  // The way back to the menu.
  TapWhere(engine(), "WinPage/ToMenu");
  StepUntil([&] { return engine().ActiveScene().name == "MainMenuScene"; });
}

}  // namespace
}  // namespace tales::testing
