// Escape never ends a child's game on its own: a book pauses, and the menu asks first.

#include "shell/escape_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/engine.h"
#include "shell/exit_window.h"
#include "shell/parental_gate.h"
#include "shell/tale_menu.h"
#include "shell_world.h"
#include "support/screen_tap.h"
#include "ui/widgets.h"

namespace tales {
namespace {

// Holds no TaleMenu and no ExitWindow, so Escape finds nothing to pause or close and brings up the
// quit question.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Shelves"}]})";

// Block and Confirm start inactive, so either one showing later was opened during the test. Story
// is the object the exit window hides, and it has to be back once the confirmation closes.
constexpr const char* kTale = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Story"},
  {"name": "Menu", "components": [{"type": "TaleMenu", "menuBlock": "Menu/Block"}],
   "children": [{"name": "Block", "active": false}]},
  {"name": "Exit", "components": [{"type": "ExitWindow", "confirmWindow": "Exit/Confirm",
     "hiddenObject": "Story"}],
   "children": [{"name": "Confirm", "active": false}]}]})";

class EscapeKeyTest : public ::testing::Test {
 protected:
  void Open(const char* name, const char* scene, std::optional<std::string> lang = {}) {
    if (lang) world.prefs->SetString("currentLang", *lang);
    world.LoadScene(name, scene);
    world.Step();
  }
  // As the window does: the key between two frames.
  void Escape() {
    AnswerEscape(world.engine);
    // The checks look at the scene one frame after the key was answered.
    world.Step();
  }
  // Find gives null for an inactive object as well as for a missing one. The same check therefore
  // serves the quit question, which is not in the scene text, and the windows that are merely
  // switched on and off.
  bool Shown(const std::string& path) { return world.engine.Find(path) != nullptr; }
  std::string TextOf(const std::string& path) {
    return world.engine.Find(path)->GetComponent<Text>()->text;
  }

  testing::ShellWorld world;
};

TEST_F(EscapeKeyTest, OnTheMenuItAsksFirstInTheStoredLanguage) {
  struct Case {
    std::optional<std::string> lang;
    const char* question;
    const char* leave;
    const char* stay;
  };
  // With no language stored the texts are the Russian ones, the same as for "ru".
  for (const Case& c : {Case{std::nullopt, "Выйти из игры?", "Выйти", "Играть дальше"},
                        Case{"ru", "Выйти из игры?", "Выйти", "Играть дальше"},
                        Case{"en", "Leave the game?", "Leave", "Keep playing"}}) {
    // A new world for each case keeps the stored language and the open question of one case out of
    // the next.
    testing::ShellWorld fresh;
    if (c.lang) fresh.prefs->SetString("currentLang", *c.lang);
    fresh.LoadScene("MainMenuScene", kMenu);
    fresh.Step();
    AnswerEscape(fresh.engine);
    fresh.Step();
    // An ASSERT, because the lookups below dereference what Find returns.
    ASSERT_NE(fresh.engine.Find("QuitQuestion"), nullptr) << c.question;
    EXPECT_FALSE(fresh.engine.quitRequested());
    auto text = [&](const char* path) {
      return fresh.engine.Find(path)->GetComponent<Text>()->text;
    };
    EXPECT_EQ(text("QuitQuestion/Question"), c.question);
    EXPECT_EQ(text("QuitQuestion/Leave/Caption"), c.leave);
    EXPECT_EQ(text("QuitQuestion/Stay/Caption"), c.stay);
  }
}

TEST_F(EscapeKeyTest, TheQuestionGoesWithEscapeOrStayAndOnlyLeaveQuits) {
  Open("MainMenuScene", kMenu);
  Escape();
  Escape();  // a second Escape takes the question away again
  EXPECT_FALSE(Shown("QuitQuestion"));
  Escape();
  testing::TapWhere(world.engine, "QuitQuestion/Stay");
  world.Step();
  EXPECT_FALSE(Shown("QuitQuestion"));
  EXPECT_FALSE(world.engine.quitRequested());

  // The shade takes taps beneath it, and one question shows at a time.
  Escape();
  // This tap lands on the shade and not on a button, so it neither closes the question nor quits.
  testing::TapWorldPoint(world.engine, {0, 4.5f});
  world.Step();
  EXPECT_TRUE(Shown("QuitQuestion"));
  EXPECT_FALSE(world.engine.quitRequested());
  testing::TapWhere(world.engine, "QuitQuestion/Leave");
  EXPECT_TRUE(world.engine.quitRequested());
}

TEST_F(EscapeKeyTest, InABookItPausesAndResumesAndNeverAsksToQuit) {
  Open("Tale", kTale);
  // The reference stays good through both presses because the scene is not loaded again in
  // between.
  TaleMenu& menu = *world.engine.Find("Menu")->GetComponent<TaleMenu>();
  Escape();
  EXPECT_TRUE(menu.paused());
  EXPECT_TRUE(Shown("Menu/Block"));
  // Pausing stops the game's time as well as showing the window, so resuming has to bring the
  // scale back to 1.
  EXPECT_EQ(world.engine.time().timeScale, 0);
  EXPECT_FALSE(Shown("QuitQuestion"));
  Escape();
  EXPECT_FALSE(menu.paused());
  EXPECT_FALSE(Shown("Menu/Block"));
  EXPECT_EQ(world.engine.time().timeScale, 1);
  EXPECT_FALSE(world.engine.quitRequested());
}

TEST_F(EscapeKeyTest, ABooksExitQuestionIsAnsweredContinueAndNoMenuOpensOverIt) {
  Open("Tale", kTale);
  // The scene has no exit button, so the handler is called directly to open the confirmation.
  world.engine.Find("Exit")->GetComponent<ExitWindow>()->exitBtnClick();
  world.Step();
  ASSERT_TRUE(Shown("Exit/Confirm"));
  // One press does one thing: it closes the confirmation and must not also pause the tale.
  Escape();
  EXPECT_FALSE(Shown("Exit/Confirm"));
  EXPECT_TRUE(Shown("Story"));
  EXPECT_FALSE(world.engine.Find("Menu")->GetComponent<TaleMenu>()->paused());
  EXPECT_FALSE(Shown("QuitQuestion"));
  Escape();  // with nothing else showing, the next one pauses
  EXPECT_TRUE(world.engine.Find("Menu")->GetComponent<TaleMenu>()->paused());
}

TEST_F(EscapeKeyTest, AnotherWindowOpenStaysAloneOnTheScreen) {
  Open("Tale", kTale);
  // The callback is empty because only the open window matters here. Escape must leave it standing
  // and add neither the pause menu nor the quit question.
  ParentalGate::Guard(world.engine, [] {});
  world.Step();
  ASSERT_TRUE(Shown("ParentalGate"));
  Escape();
  EXPECT_TRUE(Shown("ParentalGate"));
  EXPECT_FALSE(Shown("QuitQuestion"));
  EXPECT_FALSE(world.engine.Find("Menu")->GetComponent<TaleMenu>()->paused());
}

}  // namespace
}  // namespace tales
