/*
 * Plays the matching board in small scenes: cookies are dragged over the screen onto targets, and
 * the tests read what followed from the journal of blocks, the score label, the particles and the
 * log. The deals are random, so the fixture seeds the engine before loading a scene and, where a
 * test needs a certain deal, tries seeds until one shows it. The expected blocks depend on which
 * colliders a drag enters and leaves, so the places and paths are part of each case. The last two
 * tests need no board and build worlds of their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/log.h"
#include "board_scene.h"
#include "effects/particle_system.h"
#include "engine/random.h"
#include "games/cookie_matching/biscuit_board.h"
#include "games/cookie_matching/cookies.h"
#include "support/screen_drag.h"
#include "support/world.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The usual place of a cookie. Its height is also the bottom row along which DragCookieTo travels,
// below the targets.
constexpr Vec2 kHome{-5, -3};

// The log is declared before the world, so it exists before the world is built and outlives it.
class CookieBoardTest : public ::testing::Test {
 protected:
  CookieBoardTest() { RegisterTypesWithJournal(); }

  // Opens the boards under successive seeds until `wanted` holds of what they show, then
  // forgets what the start ran.
  void Open(const std::vector<BoardSpec>& boards, const std::function<bool()>& wanted = {}) {
    // The seed is set before the load, because the deal is made as the scene starts. Seeds are
    // tried in a fixed order, so a test gets the same board on each run; without a wish the first
    // seed does.
    for (int seed = 1; seed <= 400; ++seed) {
      world.engine.Service<Random>().InitState(seed);
      world.LoadScene("Board", BoardSceneJson(boards));
      world.Step(2);
      if (!wanted || wanted()) {
        world.journal().clear();
        log.Clear();
        return;
      }
    }
    // This ends Open alone; the calling test goes on, but is marked as failed.
    FAIL() << "no seed deals the wanted board";
  }

  // The targets in scene order, as a child sees them.
  std::vector<GameObject*> Targets() {
    std::vector<GameObject*> found;
    // Only active objects are visited, so a hidden target is missing here and the indexes count
    // those on show. Returning true keeps the visit going.
    world.engine.VisitActive([&](GameObject& o) {
      if (o.name == "DragTargetSprite") found.push_back(&o);
      return true;
    });
    return found;
  }
  // The number a picture stands for: its label.
  static int Number(const GameObject& object) { return std::stoi(Shown(object).substr(1)); }
  static bool Sparkles(const GameObject& target) {
    return target.Child("Sparks")->GetComponent<ParticleSystem>()->IsPlaying();
  }
  std::string Label(const std::string& board = "a") {
    return world.engine.Find(board + "Score")->GetComponent<Text>()->text;
  }
  // Drags from the cookie's place down the bottom row and then straight up to `to`.
  void DragCookieTo(const GameObject& cookie, Vec2 to) {
    // Going along the bottom row first keeps the cookie away from targets between its home and
    // `to`. Only those standing in the last upward stretch are entered, so the journal holds no
    // chance entries.
    Vec2 from = cookie.WorldPosition().xy();
    DragAlong(world.engine, {from, {from.x, kHome.y}, {to.x, kHome.y}, to});
  }

  LogCapture log;
  World world;
};

TEST_F(CookieBoardTest, AtTheStartOnlyADealWithoutAMatchIsDealtAgainAndTheFlowchartHearsItOnce) {
  const BoardSpec board{.cookies = {{kHome, 2}}, .targets = {{{2, 1}, 2}}};
  std::multiset<std::size_t> restarts;
  for (int seed = 1; seed <= 40; ++seed) {
    world.engine.Service<Random>().InitState(seed);
    // Cleared before the load, unlike in Open, because here the blocks run by the start are the
    // thing tested.
    world.journal().clear();
    world.LoadScene("Board", BoardSceneJson({board}));
    world.Step(2);
    const auto& runs = world.journal();
    // Counts the seeds by how many blocks their start ran, 0 or 1.
    restarts.insert(runs.size());
    EXPECT_THAT(runs, ::testing::AnyOf(IsEmpty(), ElementsAre("OnRestartBard")));
    // With one cookie and one target, a board that holds a match must show the same number on
    // both.
    EXPECT_EQ(Number(*world.engine.Find("Cookie0")), Number(*Targets()[0]));
    EXPECT_EQ(Label(), "-");  // the label waits for the first point
  }
  // Both kinds of start have to occur among the 40 seeds, or the loop would have shown nothing
  // about one of them.
  EXPECT_GT(restarts.count(0), 0u);
  EXPECT_GT(restarts.count(1), 0u);
}

// An empty deal accepts whatever comes. The blocks are listed in the order they must run, and the
// label is "-" as long as no point was made.
struct ReleaseCase {
  const char* name;
  Vec2 drop;
  std::function<bool(int cookie, int a, int b)> deal;
  std::vector<std::string> blocks;
  std::vector<bool> sparkles;  // of targets A and B
  std::string label;
};

TEST_F(CookieBoardTest, ALetGoScoresOnceWhenATargetUnderItMatches) {
  // A at x 1.2..2.8 and B at 2.6..4.2; a cookie 1.2 wide dropped at 1.6 meets A alone, at 3.8
  // B alone, at 2.7 both.
  const BoardSpec board{.cookies = {{kHome, 3}},
                        .targets = {{{2, 1}, 3}, {{3.4f, 1}, 3}, {{-3, 3}, 3}}};
  // The cookie reaches 0.6 to either side. Dropped at 2.7 it spans 2.1 to 3.3, which meets A up to
  // 2.8 and B from 2.6; at 1.6 it spans 1.0 to 2.2 and meets A only. Two matching targets are
  // entered one by one, so the entry block runs twice, but the release completes once and gives
  // one point.
  const std::vector<ReleaseCase> cases = {
      {"over nothing", {0, -1}, {}, {}, {false, false}, "-"},
      {"over another number",
       {1.6f, 1},
       [](int c, int a, int) { return a != c; },
       {},
       {false, false},
       "-"},
      {"over its number",
       {1.6f, 1},
       [](int c, int a, int) { return a == c; },
       {"OnEnteredCorrect_1", "OnCompleteCorrect_1"},
       {true, false},
       "1"},
      {"over two of its number",
       {2.7f, 1},
       [](int c, int a, int b) { return a == c && b == c; },
       {"OnEnteredCorrect_1", "OnEnteredCorrect_1", "OnCompleteCorrect_1"},
       {true, true},
       "1"},
      {"over its number and another",
       {2.7f, 1},
       [](int c, int a, int b) { return a == c && b != c; },
       {"OnEnteredCorrect_1", "OnCompleteCorrect_1"},
       {true, false},
       "1"},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open({board}, [&] {
      // An empty function must not be called, as that would throw.
      if (!c.deal) return true;
      auto targets = Targets();
      return c.deal(Number(*world.engine.Find("Cookie0")), Number(*targets[0]),
                    Number(*targets[1]));
    });
    DragCookieTo(*world.engine.Find("Cookie0"), c.drop);
    auto targets = Targets();
    EXPECT_THAT(world.journal(), ElementsAreArray(c.blocks));
    EXPECT_EQ(Sparkles(*targets[0]), c.sparkles[0]);
    EXPECT_EQ(Sparkles(*targets[1]), c.sparkles[1]);
    EXPECT_EQ(Label(), c.label);
  }
}

TEST_F(CookieBoardTest, ACookieStillInsideATargetsOuterColliderScoresThere) {
  // The inner box spans 1.2..2.8 across, the outer one 0.4..3.6: at 3.5 the cookie has left the
  // inner one only.
  const BoardSpec board{.cookies = {{kHome, 1}}, .targets = {{{2, 1}, 1, 3.2f}}};
  Open({board});
  // Goes up into both boxes at x 2, then right to 3.5, where the cookie spans 2.9 to 4.1: past the
  // inner edge at 2.8 but still short of the outer one at 3.6.
  DragAlong(world.engine, {kHome, {2, -3}, {2, 1}, {3.5f, 1}});
  // The target's two colliders are entered separately, so the entry block runs twice for one
  // target, and the release still scores once.
  EXPECT_THAT(world.journal(),
              ElementsAre("OnEnteredCorrect_1", "OnEnteredCorrect_1", "OnCompleteCorrect_1"));
  EXPECT_EQ(Label(), "1");
}

TEST_F(CookieBoardTest, TheStartDealsHiddenCookiesAndTargetsToo) {
  // Under a first deal that matches already, so that no deal again brings the hidden ones out.
  Open({{.cookies = {{kHome, 3}, {{-1, -3}, 3, 2, true}},
         .targets = {{{2, 1}, 3}, {{-2, 1}, 3, 0, true}}}},
       [&] { return world.engine.Find("Cookie1") == nullptr; });
  // A search by name passes over hidden objects, as the condition above relies on, so they are
  // reached through the manager's lists. Index 1 is the second entry of the board's description.
  const auto& manager = *world.engine.Find("aBoard")->GetComponent<BiscuitManager>();
  for (const GameObject* object : {manager.objects[1].get(), manager.target[1].get()}) {
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->activeSelf()) << object->name;
    EXPECT_NE(Shown(*object), "") << object->name;
  }
}

TEST_F(CookieBoardTest, EveryEntryIntoItsNumberIsHeardAndOtherTargetsAreListedSilently) {
  const BoardSpec board{.cookies = {{kHome, 3}}, .targets = {{{-1, 1}, 3}, {{3, 1}, 3}}};
  // The test needs a deal in which the first target matches and the second does not.
  Open({board}, [&] {
    auto targets = Targets();
    const int cookie = Number(*world.engine.Find("Cookie0"));
    return Number(*targets[0]) == cookie && Number(*targets[1]) != cookie;
  });
  // Both numbers are read before the drag, for the log line expected after it.
  const int cookie = Number(*world.engine.Find("Cookie0"));
  const int other = Number(*Targets()[1]);
  // Into the matching one, out, in again, out; then let go over the other one.
  DragAlong(world.engine, {kHome, {-1, -3}, {-1, 1}, {-1, -3}, {-1, 1}, {-1, -3}, {3, -3}, {3, 1}});
  // One run for each entry and none for leaving. No completion follows, since the cookie had left
  // its match before it was let go.
  EXPECT_THAT(world.journal(), ElementsAre("OnEnteredCorrect_1", "OnEnteredCorrect_1"));
  // The target's number comes first: a cookie of 2 over a target of 3 logs "3 ---- 2".
  EXPECT_TRUE(log.Contains(std::to_string(other) + " ---- " + std::to_string(cookie)));
  EXPECT_EQ(Label(), "-");
}

TEST_F(CookieBoardTest, TheTwentiethPointWinsAfterItsOwnBlockAndLaterPointsDoNot) {
  Open({{.cookies = {{kHome, 1}}, .targets = {{{2, 1}, 1}}, .returnHome = true}});
  // One point more than the win needs, to show that Win runs at 20 and not again at 21. The cookie
  // returns home after a point, so the same one can be dragged each time.
  for (int point = 1; point <= 21; ++point) {
    world.journal().clear();
    DragCookieTo(*world.engine.Find("Cookie0"), {2, 1});
    std::vector<std::string> expected = {"OnEnteredCorrect_1", "OnCompleteCorrect_1"};
    if (point == 20) expected.push_back("Win");
    EXPECT_THAT(world.journal(), ElementsAreArray(expected)) << "point " << point;
    EXPECT_EQ(Label(), std::to_string(point));
  }
  EXPECT_EQ(BiscuitManager::score(world.engine), 21);
}

TEST_F(CookieBoardTest, BoardsOfOneKindShareTheirScoreAndTheOtherKindKeepsItsOwn) {
  // Each cookie stands in the same column as its target, and the columns are far apart, so a drag
  // meets its own board's target only. Boards a and b are of the plain kind and c is decorated.
  Open({{.id = "a", .cookies = {{{-6, -3}, 1}}, .targets = {{{-6, 1}, 1}}},
        {.id = "b", .cookies = {{{-2, -3}, 1, 2}}, .targets = {{{-2, 1}, 1}}},
        {.id = "c", .decorated = true, .cookies = {{{4, -3}, 1, 3}}, .targets = {{{4, 1}, 9}}}});
  DragCookieTo(*world.engine.Find("Cookie0"), {-6, 1});  // the first cookie named so: board a's
  EXPECT_EQ(Label("a"), "1");
  GameObject* cookieB = nullptr;
  GameObject* cookieC = nullptr;
  // The three boards each name their cookie Cookie0, and a search by name gives the first, so the
  // other two are told apart by their x. Comparing exactly works because -2 and 4 have exact float
  // values.
  world.engine.VisitActive([&](GameObject& o) {
    if (o.name == "Cookie0" && o.WorldPosition().x == -2) cookieB = &o;
    if (o.name == "Cookie0" && o.WorldPosition().x == 4) cookieC = &o;
    return true;
  });
  ASSERT_TRUE(cookieB && cookieC);
  DragCookieTo(*cookieB, {-2, 1});
  // Board b's first point reads 2, as it adds to the one made on board a.
  EXPECT_EQ(Label("b"), "2");
  DragCookieTo(*cookieC, {4, 1});
  EXPECT_EQ(Label("c"), "1");
  EXPECT_EQ(Label("a"), "1");  // only the scoring board's label is written
}

TEST_F(CookieBoardTest, APointThatUsesUpTheLastPairDealsEverythingAgainAtItsPlace) {
  // Two cookies share a single target, and a cookie that scores is hidden, so the second point
  // leaves no pair on the board.
  Open({{.cookies = {{kHome, 1}, {{-1, -3}, 1, 2}},
         .targets = {{{2, 1}, 1}},
         .hideCookieOnPoint = true}});
  // Kept as a reference, because once the cookie is hidden a search by name would no longer find
  // it.
  GameObject& first = *world.engine.Find("Cookie0");
  DragCookieTo(first, {2, 1});
  EXPECT_THAT(world.journal(), ElementsAre("OnEnteredCorrect_1", "OnCompleteCorrect_1"));
  EXPECT_FALSE(first.activeSelf());  // the other cookie still matches: no deal
  GameObject& second = *world.engine.Find("Cookie1");
  world.journal().clear();
  DragCookieTo(second, {2, 1});
  // The new deal is announced after the point's own blocks. The ending _2 goes with this cookie
  // and not with the score: in the test of twenty points, the one cookie runs _1 throughout.
  EXPECT_THAT(world.journal(),
              ElementsAre("OnEnteredCorrect_2", "OnCompleteCorrect_2", "OnRestartBard"));
  EXPECT_TRUE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  EXPECT_EQ(first.WorldPosition().xy(), kHome);
  EXPECT_EQ(second.WorldPosition().xy(), (Vec2{-1, -3}));
  // Dealing again leaves the score alone.
  EXPECT_EQ(Label(), "2");
}

TEST_F(CookieBoardTest, ADecoratedCookieShowsItsNumberInSpotsOfDifferentColours) {
  const BoardSpec board{.decorated = true, .cookies = {{kHome, 3}}, .targets = {{{2, 1}, 9}}};
  std::set<int> numbers;
  // Many seeds, so that both ends of the range, 0 and 8 spots, come up among them.
  for (int seed = 1; seed <= 150; ++seed) {
    world.engine.Service<Random>().InitState(seed);
    world.LoadScene("Board", BoardSceneJson({board}));
    world.Step(2);
    GameObject& cookie = *world.engine.Find("Cookie0");
    std::set<std::string> colours;
    int spots = 0;
    // Only active children are spots on show; the others are not counted.
    for (GameObject* spot : cookie.children())
      if (spot->activeSelf()) {
        ++spots;
        colours.insert(Shown(*spot));
      }
    // A colour used twice would enter the set once and make it smaller than the count of spots.
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(spots));
    EXPECT_EQ(spots, cookie.GetComponent<CookieRandSpawner>()->currentNum);
    EXPECT_EQ(Shown(cookie).front(), 'c');    // a base picture, whatever the number
    EXPECT_EQ(Number(*Targets()[0]), spots);  // the board dealt until they match
    numbers.insert(spots);
  }
  EXPECT_EQ(*numbers.begin(), 0);
  EXPECT_EQ(*numbers.rbegin(), 8);  // 0 to 8, never 9
}

TEST_F(CookieBoardTest, ABoardThatCanNeverMatchGivesUpWithALine) {
  // Without a target no deal can match, so the start has to stop by its own limit, whatever the
  // seed.
  world.LoadScene("Board", BoardSceneJson({{.cookies = {{kHome, 1}}, .targets = {}}}));
  world.Step(2);
  // The restart block is not run for these deals, as none of them ended in a match.
  EXPECT_THAT(world.journal(), IsEmpty());
  EXPECT_TRUE(
      log.Contains("aBoard: no cookie matches a target after 1000 deals; the pictures of "
                   "the board cannot match"));
}

TEST(TargeSpawner, PlaysTheParticleSystemOnItsParticlesObjectAndNoneBelowIt) {
  RegisterTypesWithJournal();
  // Two cases name the parent of the particles, with the child active and hidden, to show that the
  // search does not go down from the named object.
  struct Case {
    const char* particles;  // what the target's particles field names
    bool childActive;
    bool plays;
  };
  for (const Case& c : {Case{"Holder/Sparks", true, true}, Case{"Holder", true, false},
                        Case{"Holder", false, false}}) {
    SCOPED_TRACE(c.particles);
    World world;
    // With playOnStart off, the particles can be playing only because of the message sent below.
    world.LoadScene("Target", std::string(R"({"objects": [
      {"name": "Holder", "children": [{"name": "Sparks", "active": )") +
                                  (c.childActive ? "true" : "false") + R"(,
        "components": [{"type": "ParticleSystem", "playOnStart": false}]}]},
      {"name": "DragTargetSprite", "components": [{"type": "SpriteRenderer"},
        {"type": "TargeSpawner", "particles": ")" +
                                  c.particles + R"("}]}]})");
    world.Step();
    world.engine.Find("DragTargetSprite")->SendMessage("PlayParticles");
    // Reached through its parent, because in the last case the child is hidden and a search by
    // name would miss it.
    EXPECT_EQ(
        world.engine.Find("Holder")->Child("Sparks")->GetComponent<ParticleSystem>()->IsPlaying(),
        c.plays);
  }
}

// The first two fields are the tags of the dragged piece and of the wall it runs into.
struct HitCase {
  const char* dragged;
  const char* wall;
  bool destroyed;
};

TEST(DestroyAllObjectsThatHitThis, ADraggedSquareRunIntoASquareIsTakenAway) {
  RegisterTypesWithJournal();
  // Both tags are needed: changing either one to Untagged leaves the piece in place.
  for (const HitCase& c :
       {HitCase{"dragSquare", "square", true}, HitCase{"dragSquare", "Untagged", false},
        HitCase{"Untagged", "square", false}}) {
    SCOPED_TRACE(std::string(c.dragged) + " into " + c.wall);
    World world;
    world.LoadScene("Squares", std::string(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Piece", "tag": ")") +
                                   c.dragged + R"(", "position": [-3, 0, 0], "components": [
        {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Draggable"},
        {"type": "DestroyAllObjectsThatHitThis"}]},
      {"name": "Wall", "tag": ")" + c.wall +
                                   R"(", "position": [3, 0, 0], "components": [
        {"type": "BoxCollider2D", "size": [1, 1]}]}]})");
    world.Step(2);
    // The drag ends on the wall's centre, so the two boxes surely overlap.
    DragWorldPoints(world.engine, {-3, 0}, {3, 0});
    EXPECT_EQ(world.engine.Find("Piece") == nullptr, c.destroyed);
    // The wall stays in every case, even when the piece that ran into it is taken away.
    EXPECT_NE(world.engine.Find("Wall"), nullptr);
  }
}

}  // namespace
}  // namespace tales::testing
