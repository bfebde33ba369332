// The plates stage played on the screen: plates dragged onto monsters, the tasty and the
// refusal sounds, and "Win" for the tenth right plate.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/monster/monster_cookie.h"
#include "games/monster/monster_world.h"
#include "sound/sound.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The game with every egg tapped open and the plates shown, all quiet.
class OpenedGame {
 public:
  OpenedGame() {
    world.OpenEggs();
    for (int n = 0; n < 10; ++n)
      world.MonsterObject(n).GetComponent<AudioSource>()->Stop();
    world.Object("Game/MonsterGameManager").GetComponent<AudioSource>()->Stop();
  }
  std::string PlatePath(int num) { return "Game/CookieBoard/Cookies/Plate" + std::to_string(num); }
  // The monster standing next to `monster` in its row of eggs.
  int Neighbour(int monster) {
    const Vec2 at = world.Where(monster);
    for (int n = 0; n < 10; ++n) {
      const Vec2 other = world.Where(n);
      if (other.y == at.y && std::abs(std::abs(other.x - at.x) - 3.2f) < 0.01f) return n;
    }
    ADD_FAILURE() << "no neighbour";
    return -1;
  }
  static Vec2 Between(Vec2 a, Vec2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

  MonsterWorld world;
};

class Plates : public ::testing::Test, public OpenedGame {};

TEST_F(Plates, APlateLetGoOverItsMonsterIsEatenAndOverAnyOtherRefused) {
  struct Case {
    std::string name;
    int plate;
    int wrong;                       // a monster of another number
    bool fed;                        // the plate is gone and counted
    std::vector<std::string> right;  // what the plate's own monster says
    std::vector<std::string> other;  // what the wrong one says
  };
  const std::vector<Case> cases = {
      {"over its monster", 3, 5, true, {"tasty 0.7"}, {}},
      {"over another", 3, 5, false, {}, {"no 0.7"}},
      {"over its monster and a neighbour", 3, -1, true, {"tasty 0.7"}, {"no 0.7"}},
      {"over two others", 4, -1, false, {}, {"no 0.7"}},
      {"over its monster and away", 6, 2, false, {}, {}},
      {"over nothing", 7, 2, false, {}, {}},
      {"the empty plate over the zero monster", 0, 9, true, {"tasty 0.7"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenedGame fresh;
    MonsterWorld& w = fresh.world;
    int wrong = c.wrong;
    const Vec2 start = w.Object(PlatePath(c.plate)).WorldPosition().xy();
    if (c.name == "over its monster") {
      w.DragPlate(c.plate, {w.Where(c.plate)});
    } else if (c.name == "over another") {
      w.DragPlate(c.plate, {w.Where(wrong)});
    } else if (c.name == "over its monster and a neighbour") {
      wrong = fresh.Neighbour(c.plate);
      w.DragPlate(c.plate, {Between(w.Where(c.plate), w.Where(wrong))});
    } else if (c.name == "over two others") {
      // Two neighbours of which neither is the plate's monster.
      int a = c.plate == 0 ? 1 : 0;
      for (int n = 0; n < 10; ++n) {
        const int b = fresh.Neighbour(n);
        if (n != c.plate && b != c.plate) {
          a = n;
          wrong = b;
          break;
        }
      }
      w.DragPlate(c.plate, {Between(w.Where(a), w.Where(wrong))});
      EXPECT_THAT(w.Heard(w.MonsterObject(a)), ElementsAre("no 0.7"));
    } else if (c.name == "over its monster and away") {
      w.DragPlate(c.plate, {w.Where(c.plate), {0, 0.25f}});
    } else if (c.name == "over nothing") {
      w.DragPlate(c.plate, {{0, 0.25f}});
    } else {
      w.DragPlate(c.plate, {w.Where(0)});
    }
    EXPECT_EQ(w.Heard(w.MonsterObject(c.plate)), c.right);
    EXPECT_EQ(w.Heard(w.MonsterObject(wrong)), c.other);
    EXPECT_EQ(w.Shown(PlatePath(c.plate)), !c.fed);
    EXPECT_EQ(w.Manager().correctCookie, c.fed ? 1 : 0);
    const Vec2 now = w.Object(PlatePath(c.plate)).WorldPosition().xy();
    EXPECT_EQ(now.x, start.x);  // a plate let go goes back to its place
    EXPECT_EQ(now.y, start.y);
    EXPECT_FALSE(w.Shown("WinMark"));
  }
}

TEST_F(Plates, TheTenthRightPlateWinsPlaysTheAllEggsSoundAndHidesTheBoard) {
  for (int n = 0; n < 9; ++n)
    world.DragPlate(n, {world.Where(n)});
  EXPECT_EQ(world.Manager().correctCookie, 9);
  EXPECT_TRUE(world.Shown("Game/CookieBoard"));
  EXPECT_FALSE(world.Shown("WinMark"));
  EXPECT_THAT(world.Heard(world.Object("Game/MonsterGameManager")), IsEmpty());

  world.DragPlate(9, {world.Where(9)});
  EXPECT_EQ(world.Manager().correctCookie, 10);
  EXPECT_TRUE(world.Shown("WinMark"));
  EXPECT_FALSE(world.Shown("Game/CookieBoard"));
  EXPECT_THAT(world.Heard(world.Object("Game/MonsterGameManager")), ElementsAre("allEggs 0.7"));
}

// A monster of a kind of its own: plates do not take it for a monster.
class LoudMonster : public Monster {
 public:
  static void Describe(TypeBuilder<LoudMonster>& type) { type.Base<Monster>(); }
};

TEST_F(Plates, OnlyAComponentOfExactlyTheTypeCounts) {
  TypeRegistry::Global().Register<LoudMonster>("LoudMonster");
  GameObject& loud = world.engine.CreateObject("Loud");
  loud.AddComponent<LoudMonster>();
  GameObject& plain = world.engine.CreateObject("Plain");
  plain.AddComponent<Monster>();
  EXPECT_FALSE(MonsterCookie::HasComponent(loud, TypeOf<Monster>()));
  EXPECT_TRUE(MonsterCookie::HasComponent(loud, TypeOf<LoudMonster>()));
  EXPECT_TRUE(MonsterCookie::HasComponent(plain, TypeOf<Monster>()));
  EXPECT_FALSE(MonsterCookie::HasComponent(world.Object(PlatePath(1)), TypeOf<Monster>()));
}

}  // namespace
}  // namespace tales::testing
