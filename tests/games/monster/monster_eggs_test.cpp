// The eggs stage played on the screen: taps that crack an egg and put out its stars, the egg
// that opens by itself, and the plates board that comes once nine eggs are open.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effects/animator.h"
#include "games/monster/monster_world.h"
#include "sound/sound.h"
#include "support/screen_tap.h"
#include "ui/sprite_renderer.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads the state on the animator's first layer. That layer holds one state, named after the
// monster's number, so monster 3 gives "3" once it has come out and "" while its egg is closed.
std::string Appearing(MonsterWorld& world, int num) {
  return world.MonsterObject(num).Child("Body")->GetComponent<Animator>()->CurrentState(0);
}

// One row tells how egg `num` must look after its tap number `taps`. Below the opening tap, the
// cracks' opacity is taps / (num - 1) and the lit stars are the first num - taps: egg 5 after one
// tap shows 1/4 = 0.25 and "1234", after four taps 4/4 = 1 and "1".
struct TapCase {
  int num;
  int taps;
  bool numberShown;
  float cracks;  // the cracks' opacity; below zero: no cracks show
  bool eggShown;
  std::string litStars;
  std::vector<std::string> heard;  // what the last tap set playing
};

TEST(Eggs, EveryTapCracksTheEggAndPutsOutAStarUntilTheLastOpensIt) {
  // The rows cover a middle tap, the last tap before opening, the opening tap and one tap too
  // many. Egg 1 opens at once and so never shows cracks; egg 0 ignores taps and keeps its number
  // on view.
  const std::vector<TapCase> cases = {
      {3, 1, false, 0.5f, true, "12", {"crunch 0.7"}},
      {3, 2, false, 1.0f, true, "1", {"crunch 0.7"}},
      {3, 3, false, -1, false, "", {"crunch 0.7", "laugh 0.7"}},
      {3, 4, false, -1, false, "", {}},
      {1, 1, false, -1, false, "", {"crunch 0.7", "laugh 0.7"}},
      {5, 1, false, 0.25f, true, "1234", {"crunch 0.7"}},
      {5, 4, false, 1.0f, true, "1", {"crunch 0.7"}},
      {9, 1, false, 0.125f, true, "12345678", {"crunch 0.7"}},
      {0, 1, true, -1, true, "", {}},
      {0, 3, true, -1, true, "", {}},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE("monster " + std::to_string(c.num) + ", tap " + std::to_string(c.taps));
    MonsterWorld world;
    const std::string egg = "Game/Monsters/Monster" + std::to_string(c.num);
    // All taps but the last are made first and their sounds stopped, so that Heard below lists
    // only what the last tap started. For a row with one tap this call taps zero times.
    world.TapEgg(c.num, c.taps - 1);
    world.MonsterObject(c.num).GetComponent<AudioSource>()->Stop();
    world.TapEgg(c.num);

    EXPECT_EQ(world.Shown(egg + "/Egg"), c.eggShown);
    EXPECT_EQ(world.Shown(egg + "/Egg/num"), c.numberShown);
    EXPECT_EQ(world.Shown(egg + "/Cracks"), c.cracks >= 0);
    if (c.cracks >= 0) {
      const Color tint =
          world.MonsterObject(c.num).Child("Cracks")->GetComponent<SpriteRenderer>()->color;
      EXPECT_FLOAT_EQ(tint.a, c.cracks);
      // Only the opacity may change; a tint that darkened the cracks as well would fail here.
      EXPECT_EQ(tint.r, 1);
    }
    EXPECT_EQ(world.LitStars(c.num), c.litStars);
    EXPECT_EQ(world.Heard(world.MonsterObject(c.num)), c.heard);
    // Zero is left out because taps do not open it. The >= keeps the row with four taps on egg 3
    // among the opened ones, and correctNum must still be 1 there: an open egg is not counted
    // twice.
    const bool opened = c.num > 0 && c.taps >= c.num;
    EXPECT_EQ(Appearing(world, c.num), opened ? std::to_string(c.num) : "");
    // The monster's own counter goes up on every tap, even those that change nothing on the
    // screen: 4 for egg 3 and 3 for egg 0.
    EXPECT_EQ(world.MonsterOf(c.num).currentNum, c.taps);
    EXPECT_EQ(world.Manager().correctNum, opened ? 1 : 0);
  }
}

TEST(Eggs, TheZeroEggOpensByItselfTwoSecondsOfGameTimeAfterItsStart) {
  MonsterWorld world;
  world.Step(180);
  EXPECT_TRUE(world.Shown("Game/Monsters/Monster0/Egg"));  // the first layout starts no timer

  TapWhere(world.engine, "Zero");
  world.Step(100);  // 1.7 s
  // With the time scale at zero these 600 frames, ten seconds of real frames, must add nothing. A
  // timer that ran on unscaled time would open the egg here.
  world.engine.time().timeScale = 0;
  world.Step(600);  // the game paused stands still
  world.engine.time().timeScale = 1;
  world.Step(12);  // 1.9 s
  EXPECT_TRUE(world.Shown("Game/Monsters/Monster0/Egg"));
  EXPECT_THAT(world.Heard(world.MonsterObject(0)), IsEmpty());
  // The frames that count are 100 + 12 = 112 before this step and 122 after it, 1.87 s and 2.03 s,
  // so the two seconds end between the two checks.
  world.Step(10);  // 2.03 s
  EXPECT_FALSE(world.Shown("Game/Monsters/Monster0/Egg"));
  EXPECT_EQ(Appearing(world, 0), "0");
  EXPECT_THAT(world.Heard(world.MonsterObject(0)), ElementsAre("laugh 0.7"));
  EXPECT_EQ(world.Manager().correctNum, 0);  // it does not count for the plates
}

TEST(Eggs, ThePlatesComeAfterNineTappedOpenEggsWithOrWithoutTheZeroOne) {
  for (bool zeroFirst : {false, true}) {
    SCOPED_TRACE(zeroFirst ? "the zero egg open" : "the zero egg closed");
    MonsterWorld world;
    if (zeroFirst) {
      TapWhere(world.engine, "Zero");
      // 150 frames are 2.5 s, enough for the two-second timer to run out.
      world.Step(150);
      ASSERT_FALSE(world.Shown("Game/Monsters/Monster0/Egg"));
    }
    // Eight open eggs are one short of the nine needed. In the round where the zero egg is open as
    // well, nine eggs are open by now, and the board must still stay hidden.
    world.OpenEggs(8);
    EXPECT_FALSE(world.Shown("Game/CookieBoard"));
    EXPECT_THAT(world.Heard(world.Object("Game/MonsterGameManager")), IsEmpty());
    world.TapEgg(9, 9);
    EXPECT_TRUE(world.Shown("Game/CookieBoard"));
    EXPECT_EQ(world.Manager().correctNum, 9);
    EXPECT_THAT(world.Heard(world.Object("Game/MonsterGameManager")), ElementsAre("allEggs 0.7"));
    for (int n = 0; n < 10; ++n)
      EXPECT_TRUE(world.Shown("Game/CookieBoard/Cookies/Plate" + std::to_string(n)));
  }
}

// The places each egg stands at, by the monster's number.
std::vector<Vec3> Places(MonsterWorld& world) {
  // Local positions can be compared with those of the places because the scene gives no position
  // to either parent, "Monsters" or "Places".
  std::vector<Vec3> at;
  for (int n = 0; n < 10; ++n)
    at.push_back(world.MonsterObject(n).transform.localPosition);
  return at;
}

// Drops the order and the depth, leaving only which spots are taken. Two eggs on one spot would
// merge into a single entry, so equality with the ten places also proves that no place is used
// twice.
std::set<std::pair<float, float>> AsSet(const std::vector<Vec3>& places) {
  std::set<std::pair<float, float>> set;
  for (Vec3 p : places)
    set.insert({p.x, p.y});
  return set;
}

TEST(Eggs, EachEggStandsAtOneOfTheTenPlacesAndRestartDealsThemAgainClosed) {
  MonsterWorld world;
  std::set<std::pair<float, float>> places;
  for (int k = 0; k < 10; ++k) {
    Vec3 p = world.Object("Places/P" + std::to_string(k)).transform.localPosition;
    places.insert({p.x, p.y});
  }
  const std::vector<Vec3> first = Places(world);
  EXPECT_EQ(AsSet(first), places);

  world.OpenEggs();
  world.Step();
  // Hidden by hand, as if a monster had eaten it, to see that the restart brings plates back.
  world.Object("Game/CookieBoard/Cookies/Plate4").SetActive(false);
  TapWhere(world.engine, "Restart");
  EXPECT_EQ(AsSet(Places(world)), places);
  EXPECT_NE(Places(world), first);  // one deal in 3628800 repeats the last
  EXPECT_EQ(world.Manager().correctNum, 0);
  EXPECT_FALSE(world.Shown("Game/CookieBoard"));
  // activeSelf is asked instead of Shown because the board above the plate is hidden again, and
  // only the plate's own flag matters here.
  EXPECT_TRUE(world.Object("Game/CookieBoard/Cookies/Plate4").activeSelf());
  for (int n = 1; n < 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(world.Shown("Game/Monsters/Monster" + std::to_string(n) + "/Egg/num"));
    EXPECT_FALSE(world.Shown("Game/Monsters/Monster" + std::to_string(n) + "/Cracks"));
    // LitStars gives one digit for each lit star, so its length is their number.
    EXPECT_EQ(world.LitStars(n).size(), static_cast<std::size_t>(n));
    EXPECT_EQ(world.MonsterOf(n).currentNum, 0);
  }
  // Restart starts the zero egg's timer.
  world.Step(130);
  EXPECT_FALSE(world.Shown("Game/Monsters/Monster0/Egg"));
}

TEST(Eggs, StartGameAloneLaysTheEggsOutAgainAndKeepsBothCounters) {
  MonsterWorld world;
  world.OpenEggs(4);
  ASSERT_EQ(world.Manager().correctNum, 4);
  // Set by hand, since no plate can be dragged with only four eggs open. Any value other than zero
  // shows whether StartGame resets it.
  world.Manager().correctCookie = 2;
  const std::vector<Vec3> first = Places(world);
  world.Object("Game/MonsterGameManager").SendMessage("StartGame");
  EXPECT_NE(Places(world), first);
  EXPECT_TRUE(world.Shown("Game/Monsters/Monster3/Egg"));
  EXPECT_EQ(world.Manager().correctNum, 4);
  EXPECT_EQ(world.Manager().correctCookie, 2);
}

}  // namespace
}  // namespace tales::testing
