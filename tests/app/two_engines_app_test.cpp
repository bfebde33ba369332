// Two copies of the application side by side in one process, each on its own data folder and
// loopback server, played as a child plays them: the menu's policy link behind its gate, the
// cookie book opened from its cover and a cookie dragged onto its plate. What a class keeps once
// (the game manager, the addressable manager, the gate's last task, the board's score) is each
// engine's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/addressables_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "games/cookie_matching/biscuit_board.h"
#include "games/cookie_matching/cookies.h"
#include "games/cookie_matching/targe_spawner.h"
#include "shell/parental_gate.h"
#include "shell/super_game_manager.h"
#include "support/packed_book.h"
#include "support/screen_drag.h"
#include "support/screen_tap.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

constexpr int kGateSeed = 5;

// The task of the gate the policy link opens, drawn from the same seed in either engine.
ParentalGate::Task GateTask(PackedBook& book) {
  book.engine().Service<Random>().InitState(kGateSeed);
  TapWhere(book.engine(), "PolicyWindow/LinkButton");
  GameObject* gate = book.engine().Find("ParentalGate");
  if (gate == nullptr) {
    ADD_FAILURE() << "the policy link opens no gate";
    return {};
  }
  return gate->GetComponent<ParentalGate>()->task();
}

// Drags a cookie onto the plate of its number; false when the board shows none.
bool PlaceAMatchingCookie(Engine& engine) {
  std::vector<GameObject*> cookies, plates;
  engine.VisitActive([&](GameObject& object) {
    if (object.GetComponent<CookieSpawner>()) cookies.push_back(&object);
    if (object.GetComponent<TargeSpawner>()) plates.push_back(&object);
    return true;
  });
  for (GameObject* cookie : cookies)
    for (GameObject* plate : plates)
      if (cookie->GetComponent<CookieSpawner>()->currentNum ==
          plate->GetComponent<TargeSpawner>()->currentNum) {
        DragWorldPoints(engine, cookie->WorldPosition().xy(), plate->WorldPosition().xy());
        return true;
      }
  return false;
}

std::string ScoreLabel(const Engine& engine) {
  return engine.Find("Score")->GetComponent<Text>()->text;
}

TEST(TwoEnginesOfTheApplication, EachKeepsItsManagersGateTaskAndScoresToItself) {
  PackedBook first("books/Games-Cookies");
  PackedBook second("books/Games-Cookies");
  first.ShowMenu();
  second.ShowMenu();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  Engine& one = first.engine();
  Engine& two = second.engine();

  // Each engine's first gate is drawn against nothing shown before in that engine, so the same
  // seed gives both the same task.
  const ParentalGate::Task task = GateTask(first);
  EXPECT_EQ(GateTask(second), task);
  for (PackedBook* book : {&first, &second}) {
    TapWhere(book->engine(), "ParentalGate/Close");
    TapWhere(book->engine(), "PolicyWindow/AcceptButton");
    book->TapCover("CookiesRu", "PreviewWindow/Play");
    TapWhere(book->engine(), "PreviewWindow/Play");
    ASSERT_TRUE(book->StepUntil([&] {
      return book->engine().FindObjectOfType<BiscuitManager>() != nullptr &&
             book->engine().Find("AddressablesManager/Window") == nullptr;
    }));
  }

  // Both game managers live, each registered in its own engine and told of its own loads.
  for (Engine* engine : {&one, &two}) {
    SuperGameManager* manager = SuperGameManager::instance(*engine);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(engine->FindObjectOfType<SuperGameManager>(), manager);
    EXPECT_EQ(&manager->engine(), engine);
    EXPECT_EQ(manager->CurrentSceneName(), "Cookies");
    AddressablesManager* addressables = AddressablesManager::instance(*engine);
    ASSERT_NE(addressables, nullptr);
    EXPECT_EQ(engine->Find("AddressablesManager")->GetComponent<AddressablesManager>(),
              addressables);
  }
  EXPECT_NE(SuperGameManager::instance(one), SuperGameManager::instance(two));

  // A point on the first board is the first engine's alone.
  ASSERT_TRUE(PlaceAMatchingCookie(one));
  EXPECT_EQ(BiscuitManager::score(one), 1);
  EXPECT_EQ(ScoreLabel(one), "1");
  EXPECT_EQ(BiscuitManager::score(two), 0);
  EXPECT_EQ(ScoreLabel(two), "0");
  ASSERT_TRUE(PlaceAMatchingCookie(two));
  EXPECT_EQ(BiscuitManager::score(two), 1);
  EXPECT_EQ(ScoreLabel(two), "1");
  EXPECT_EQ(BiscuitManager::score(one), 1);

  // The managers that come with a second load of the first scene still give way to the ones of
  // their own engine.
  SuperGameManager* registered = SuperGameManager::instance(one);
  AddressablesManager* addressables = AddressablesManager::instance(one);
  one.LoadScene("Loading");
  ASSERT_TRUE(first.StepUntil([&] { return one.ActiveScene().name == "MainMenuScene"; }));
  EXPECT_EQ(SuperGameManager::instance(one), registered);
  EXPECT_EQ(AddressablesManager::instance(one), addressables);
  int managers = 0;
  one.VisitActive([&](GameObject& object) {
    managers += object.GetComponent<SuperGameManager>() != nullptr;
    managers += object.GetComponent<AddressablesManager>() != nullptr;
    return true;
  });
  EXPECT_EQ(managers, 2);
  EXPECT_EQ(registered->CurrentSceneName(), "MainMenuScene");
  EXPECT_EQ(SuperGameManager::instance(two)->CurrentSceneName(), "Cookies");
}

}  // namespace
}  // namespace tales::testing
