// The demo book of the monster counting game, packed and served on loopback as the application
// gets it: opened, every egg tapped open and every plate dragged to its monster on the screen,
// up to the win page. Pictures of the start, the plates and the win go to
// build/test-pictures/games for a person to look at.

#include <gtest/gtest.h>

#include <string>

#include "effects/particle_system.h"
#include "engine/engine.h"
#include "sound/sound.h"
#include "support/object_path.h"
#include "support/packed_book.h"
#include "support/screen_tap.h"
#include "ui/camera.h"

namespace tales::testing {
namespace {

class MonsterBook : public ::testing::Test {
 protected:
  Engine& engine() { return book.engine(); }
  bool Shown(const std::string& path) { return book.Shows(path); }
  Vec2 Where(const std::string& path) { return ObjectAt(engine(), path).WorldPosition().xy(); }
  Vec2 Screen(Vec2 world) {
    return Camera::main(engine())->WorldToScreenPoint({world.x, world.y, 0});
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

  PackedBook book{"books/Games-Monster"};
};

TEST_F(MonsterBook, TenMonstersOpenedAndFedByTapsAndDragsUpToTheWinPage) {
  book.OpenByKey("Games-Monster", "Game/Monsters");
  ASSERT_EQ(engine().ActiveScene().name, "Monster");
  engine().Step(1.0 / 60);
  book.Picture("monster-start");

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
  book.Picture("monster-plates");

  // A wrong plate first: it is refused and comes back.
  const std::string plates = "Game/CookieBoard/Cookies/Plate";
  const Vec2 home = Where(plates + "3");
  Drag(home, Where(monsters + "4"));
  EXPECT_TRUE(Shown(plates + "3"));
  EXPECT_EQ(Where(plates + "3").x, home.x);
  for (int n = 0; n <= 9; ++n) {
    Drag(Where(plates + std::to_string(n)), Where(monsters + std::to_string(n)));
    EXPECT_FALSE(Shown(plates + std::to_string(n))) << n;
    if (n == 5) book.Picture("monster-fed-half");
  }
  EXPECT_FALSE(Shown("Game/CookieBoard"));
  EXPECT_TRUE(ObjectAt(engine(), "WinSound").GetComponent<AudioSource>()->isPlaying());
  EXPECT_GT(ObjectAt(engine(), "WinFx").GetComponent<ParticleSystem>()->particleCount(), 0);
  for (int frame = 0; frame < 30; ++frame)
    engine().Step(1.0 / 60);
  book.Picture("monster-win-fx");
  ASSERT_TRUE(book.StepUntil([&] { return Shown("WinPage"); }));
  engine().Step(1.0 / 60);
  book.Picture("monster-win");

  // The way back to the menu.
  TapWhere(engine(), "WinPage/ToMenu");
  EXPECT_TRUE(book.StepUntil([&] { return engine().ActiveScene().name == "MainMenuScene"; }));
}

}  // namespace
}  // namespace tales::testing
