/*
 * Loads a small tale with a pause menu, a bare pause component and two exit windows, and calls
 * their handlers directly instead of tapping the screen. The results are read from state the
 * engine shares: active objects, the time scale, the listener's pause flag, the active scene and
 * the scene name asked of the manager. A second fixture repeats the caption check for several
 * stored languages, which have to be in the preferences before the tale loads.
 */
#include "shell/tale_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/addressables_manager.h"
#include "content/content_types.h"
#include "engine/engine.h"
#include "services/prefs.h"
#include "shell/exit_window.h"
#include "shell/shell_types.h"
#include "sound/sound.h"
#include "support/world.h"
#include "ui/widgets.h"

namespace tales {
namespace {

// A tale with its menu, its exit window and the manager's persistent object; the main menu and
// "LoadIntro" are scenes the tale can leave for.
constexpr const char* kTale = R"({"objects": [
  {"name": "AddressablesManager", "components": [{"type": "AddressablesManager"}]},
  {"name": "Story"},
  {"name": "Pause", "components": [{"type": "pausegame"}]},
  {"name": "Menu", "components": [{"type": "TaleMenu", "menuBlock": "Menu/Block",
     "addressableBook": "Kolobok", "menuHeaderTxt": "Menu/Block/Header",
     "menuNewGameTxt": "Menu/Block/NewGame", "menuToMainTxt": "Menu/Block/ToMain",
     "menuContinueTxt": "Menu/Block/Continue"}],
   "children": [{"name": "Block", "active": false, "children": [
     {"name": "Header", "components": [{"type": "Text"}]},
     {"name": "NewGame", "components": [{"type": "Text"}]},
     {"name": "ToMain", "components": [{"type": "Text"}]},
     {"name": "Continue", "components": [{"type": "Text"}]}]}]},
  {"name": "Exit", "components": [{"type": "ExitWindow", "confirmWindow": "Exit/Confirm",
     "hiddenObject": "Story", "continueGameText": "Exit/Confirm/Question",
     "yesText": "Exit/Confirm/Yes", "exitText": "Exit/Confirm/Exit"}],
   "children": [{"name": "Confirm", "active": false, "children": [
     {"name": "Question", "components": [{"type": "Text"}]},
     {"name": "Yes", "components": [{"type": "Text"}]},
     {"name": "Exit", "components": [{"type": "Text"}]}]}]},
  {"name": "BareExit", "components": [{"type": "ExitWindow", "confirmWindow": "BareExit/Confirm"}],
   "children": [{"name": "Confirm", "active": false}]}]})";

class TaleMenuTest : public ::testing::Test {
 protected:
  // Without a value nothing is stored, which is the state of a first run. The language goes in
  // before the tale loads, so components that read it at their start find it. The step then runs
  // the first frame, so the tests call handlers on components that have started.
  explicit TaleMenuTest(std::optional<std::string> lang = std::nullopt) {
    RegisterShellTypes();
    RegisterContentTypes();
    if (lang) prefs.SetString("currentLang", *lang);
    world.AddScene("MainMenuScene", R"({"objects": [{"name": "Shelves"}]})");
    world.AddScene("LoadIntro", R"({"objects": [{"name": "Loading"}]})");
    world.AddScene("Kolobok", R"({"objects": [{"name": "Page"}]})");
    world.LoadScene("Tale", kTale);
    world.Step();
  }
  TaleMenu& Menu() { return *world.engine.Find("Menu")->GetComponent<TaleMenu>(); }
  ExitWindow& Exit(const char* name = "Exit") {
    return *world.engine.Find(name)->GetComponent<ExitWindow>();
  }
  // Find passes over inactive objects, so null stands for hidden as well as missing.
  bool Shown(const char* path) { return world.engine.Find(path) != nullptr; }
  // The object must be active, or Find gives null; the caption test opens a window before it reads
  // its texts.
  std::string TextOf(const char* path) {
    return world.engine.Find(path)->GetComponent<Text>()->text;
  }
  float TimeScale() { return world.engine.time().timeScale; }
  std::string Scene() { return world.engine.ActiveScene().name; }
  // Tells which scene the manager was asked for, without waiting for that scene to open.
  std::string Requested() {
    return world.engine.Find("AddressablesManager")
        ->GetComponent<AddressablesManager>()
        ->_sceneName;
  }

  // Must stay above the two references below, as members are initialised in this order and both
  // are taken from its engine.
  testing::World world;
  PreferenceStore& prefs = world.engine.Service<PreferenceStore>();
  AudioListener& listener = world.engine.Service<AudioListener>();
};

TEST_F(TaleMenuTest, PausingTogglesTheMenuGameTimeAndAllSound) {
  Menu().PauseGame();
  EXPECT_TRUE(Shown("Menu/Block"));
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(listener.pause());
  const double before = world.engine.time().time;
  world.Step(10);
  // At a time scale of 0 ten frames add exactly nothing, so the times can be compared for
  // equality.
  EXPECT_EQ(world.engine.time().time, before);

  Menu().PauseGame();
  EXPECT_FALSE(Shown("Menu/Block"));
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(listener.pause());
  EXPECT_FALSE(Menu().paused());

  Menu().PauseGame();
  Menu().ResumeGame();
  // Resuming a game that already runs must change nothing; if this call toggled as PauseGame does,
  // the menu would be open again.
  Menu().ResumeGame();
  EXPECT_FALSE(Shown("Menu/Block"));
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(listener.pause());
}

TEST_F(TaleMenuTest, ToMainMenuResumesBeforeTheMenuOpens) {
  Menu().PauseGame();
  Menu().ToMainMenu();
  // Checked before the step: the time scale and the sound belong to the engine, not to the scene,
  // so a pause left on would carry over into the main menu. The scene itself changes with the
  // step.
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(listener.pause());
  world.Step();
  EXPECT_EQ(Scene(), "MainMenuScene");
}

TEST_F(TaleMenuTest, ANewGameAsksTheManagerForTheSameTaleUnpaused) {
  Menu().PauseGame();
  Menu().ToMainBook();
  EXPECT_EQ(Requested(), "Kolobok");
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(listener.pause());
  EXPECT_FALSE(Shown("Menu/Block"));
}

TEST_F(TaleMenuTest, TheExitWindowAsksWithoutPausingAndLeavesForLoadIntro) {
  Exit().exitBtnClick();
  EXPECT_TRUE(Shown("Exit/Confirm"));
  EXPECT_FALSE(Shown("Story"));
  // Unlike the pause menu, the exit window lets game time run on while it asks.
  EXPECT_EQ(TimeScale(), 1);
  Exit().continueBtnClick();
  EXPECT_FALSE(Shown("Exit/Confirm"));
  EXPECT_TRUE(Shown("Story"));

  // Without an object to hide, only the window comes and goes.
  world.engine.Find("Story")->SetActive(false);
  // BareExit names no hiddenObject and no texts, so both handlers have to cope with those fields
  // unset.
  Exit("BareExit").exitBtnClick();
  EXPECT_TRUE(Shown("BareExit/Confirm"));
  Exit("BareExit").continueBtnClick();
  EXPECT_FALSE(Shown("BareExit/Confirm"));

  // Leaves without the window having been opened first; the confirmation does not depend on
  // exitBtnClick.
  Exit().exitConfirmBtnClick();
  world.Step();
  EXPECT_EQ(Scene(), "LoadIntro");
}

TEST_F(TaleMenuTest, TheExitWindowGoesToASceneByNameOrAContentSceneByKey) {
  // A content key goes to the manager, while the name passed to bakBtnClick below opens a scene
  // directly.
  Exit().loadAddressable("Teremok");
  EXPECT_EQ(Requested(), "Teremok");
  Exit().bakBtnClick("MainMenuScene");
  world.Step();
  EXPECT_EQ(Scene(), "MainMenuScene");
}

TEST_F(TaleMenuTest, TheBarePauseIsReachedByNameAndResumesAtTheNormalRate) {
  GameObject& pause = *world.engine.Find("Pause");
  // A rate other than 1 shows that the old value is not kept: the scale goes from 0.5 to 0 and
  // then to 1.
  world.engine.time().timeScale = 0.5f;
  pause.SendMessage("PauseGame");
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(listener.pause());
  pause.SendMessage("ResumeGame");
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(listener.pause());
}

// The values below are filled in by position, so a change in the order of the fields must be made
// there too.
struct Captions {
  std::optional<std::string> lang;
  const char* header;
  const char* newGame;
  const char* toMain;
  const char* resume;
  const char* question;
  const char* yes;
  const char* exit;
};

class TaleMenuCaptions : public TaleMenuTest, public ::testing::WithParamInterface<Captions> {
 protected:
  // GoogleTest sets the parameter before it makes the fixture, so GetParam can already be used
  // here to hand the language to the base.
  TaleMenuCaptions() : TaleMenuTest(GetParam().lang) {}
};

TEST_P(TaleMenuCaptions, FollowTheStoredLanguage) {
  const Captions& c = GetParam();
  Menu().PauseGame();
  EXPECT_EQ(TextOf("Menu/Block/Header"), c.header);
  EXPECT_EQ(TextOf("Menu/Block/NewGame"), c.newGame);
  EXPECT_EQ(TextOf("Menu/Block/ToMain"), c.toMain);
  EXPECT_EQ(TextOf("Menu/Block/Continue"), c.resume);
  // The exit window's texts can be found only once the window is open.
  Exit().exitBtnClick();
  EXPECT_EQ(TextOf("Exit/Confirm/Question"), c.question);
  EXPECT_EQ(TextOf("Exit/Confirm/Yes"), c.yes);
  EXPECT_EQ(TextOf("Exit/Confirm/Exit"), c.exit);
}

// Russian is what a tale shows when no language is stored.
const Captions kRussian = {std::nullopt,       "Меню", "Новая игра", "Выйти в меню", "Продолжить",
                           "Продолжить игру?", "Да!",  "Выйти"};

// A stored "ru" must give the same captions as no language at all. "EN" is expected to give the
// Russian ones too: the code is compared with regard to case, so only "en" switches to English.
INSTANTIATE_TEST_SUITE_P(Languages, TaleMenuCaptions,
                         ::testing::Values(
                             kRussian,
                             Captions{"en", "Menu", "New Game", "To main menu", "Continue",
                                      "Continue game?", "Yes!", "Exit"},
                             [] {
                               Captions ru = kRussian;
                               ru.lang = "ru";
                               return ru;
                             }(),
                             [] {
                               Captions upper = kRussian;
                               upper.lang = "EN";
                               return upper;
                             }()));

}  // namespace
}  // namespace tales
