// The food book packed and served, opened from the games shelf and played as a child plays it:
// a finger held on the grass and moved under each falling fruit, away from the boots, and away
// from the first few fruit on purpose; fifty catches, the bear waiting, the basket brought to it
// and the win page with both counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/random.h"
#include "games/food/object_move.h"
#include "support/object_path.h"
#include "support/packed_book.h"
#include "support/screen_tap.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

constexpr float kGrass = -4.4f;  // where the finger rests, below the basket's line
constexpr int kMissedOnPurpose = 3;

// The items in the air, lowest first among those the basket can still reach.
GameObject* LowestReachable(const Engine& engine) {
  GameObject* lowest = nullptr;
  engine.VisitActive([&](GameObject& object) {
    if (object.parent() == nullptr && object.GetComponent<ObjectMove>() != nullptr &&
        object.WorldPosition().y > -3.2f &&
        (lowest == nullptr || object.WorldPosition().y < lowest->WorldPosition().y))
      lowest = &object;
    return true;
  });
  return lowest;
}

int InTheAirAtTheTop(const Engine& engine) {
  int count = 0;
  engine.VisitActive([&](GameObject& object) {
    if (object.GetComponent<ObjectMove>() != nullptr && object.WorldPosition().y > 5.0f) ++count;
    return true;
  });
  return count;
}

const std::string& TextAt(const Engine& engine, const std::string& path) {
  return ObjectAt(engine, path).GetComponent<Text>()->text;
}

TEST(FoodPlay, FiftyFruitCaughtInTheBasketFromTheGamesShelfToTheWinPage) {
  PackedBook book("books/Games-Food");
  book.OpenFromMenu("FoodRu", "Intro/Play");
  Engine& engine = book.engine();
  book.Seconds(0.5);
  book.Picture("food-1-start");
  // The same drops every run; the basket then ends away from where the bear waits.
  engine.Service<Random>().InitState(7);
  TapWhere(engine, "Intro/Play");
  ASSERT_TRUE(book.Shows("Game/Basket"));

  // The finger goes down on the grass and stays down; it only moves.
  float finger = 28;
  PressWorldPoint(engine, {finger, kGrass});
  std::vector<ObjectRef> missed;  // the fruit let fall on purpose
  bool pictured = false;
  for (int frame = 0; frame < 60 * 60 * 8 && !book.Shows("Bear"); ++frame) {
    if (GameObject* item = LowestReachable(engine)) {
      const float x = item->WorldPosition().x;
      const bool food = item->tag == "Food";
      bool letFall = !food;
      if (food && static_cast<int>(missed.size()) < kMissedOnPurpose) {
        if (std::find(missed.begin(), missed.end(), item->ref()) == missed.end())
          missed.push_back(item->ref());
        letFall = true;
      } else if (food) {
        letFall = std::find(missed.begin(), missed.end(), item->ref()) != missed.end();
      }
      finger = letFall ? (x < 28 ? 34.5f : 21.5f) : x;
    }
    MoveWorldPoint(engine, {finger, kGrass});
    const GameObject* falling = LowestReachable(engine);
    if (!pictured && TextAt(engine, "Game/Counts/Caught") == "25" && falling != nullptr &&
        falling->WorldPosition().y < 0.5f) {
      book.Picture("food-2-falling");
      pictured = true;
    }
  }
  ASSERT_TRUE(book.Shows("Bear")) << "caught " << TextAt(engine, "Game/Counts/Caught");
  EXPECT_TRUE(pictured);
  EXPECT_EQ(TextAt(engine, "Game/Counts/Caught"), "50");
  EXPECT_EQ(TextAt(engine, "Game/Counts/Lost"), std::to_string(kMissedOnPurpose));
  EXPECT_TRUE(book.Shows("Game/HomeHint"));
  EXPECT_FALSE(book.Shows("Game/Hint"));

  // The supply is over: over two more of its periods nothing new appears at the top.
  ReleaseWorldPoint(engine, {finger, kGrass});
  int appeared = 0;
  for (int frame = 0; frame < 60 * 13; ++frame) {
    engine.Step(1.0 / 60);
    appeared += InTheAirAtTheTop(engine);
  }
  EXPECT_EQ(appeared, 0);
  ASSERT_TRUE(book.Shows("Bear"));
  book.Picture("food-3-full");

  // The finger on the bear draws the basket to it.
  const Vec2 bear = ObjectAt(engine, "Bear/Picture").WorldPosition().xy();
  PressWorldPoint(engine, bear);
  for (int frame = 0; frame < 60 * 5 && !book.Shows("WinPage"); ++frame)
    MoveWorldPoint(engine, bear);
  ReleaseWorldPoint(engine, bear);
  ASSERT_TRUE(book.Shows("WinPage"));
  EXPECT_EQ(TextAt(engine, "WinPage/Caught"), "50");
  EXPECT_EQ(TextAt(engine, "WinPage/Lost"), std::to_string(kMissedOnPurpose));
  book.Seconds(0.5);
  book.Picture("food-4-win");
  // The win page's shade covers the controls too: its own buttons are the ways on.
  TapWhere(engine, "ControlBar/PauseButton");
  TapWhere(engine, "ControlBar/ExitButton");
  EXPECT_FALSE(book.Shows("ControlBar/TaleMenu/Block"));
  EXPECT_FALSE(book.Shows("ControlBar/ExitWindow/Confirm"));
  TapWhere(engine, "WinPage/ToMenu");
  EXPECT_TRUE(book.StepUntil([&] { return engine.ActiveScene().name == "MainMenuScene"; }));
}

}  // namespace
}  // namespace tales::testing
