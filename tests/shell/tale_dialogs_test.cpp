// The demo tales as they ship: their pause menu and their exit window, reached by taps on the
// screen. Each window's shade takes the taps beneath it, so only one of them is ever open.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/all_types.h"
#include "engine/engine.h"
#include "shell/tale_menu.h"
#include "sound/sound.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "support/world.h"

namespace tales {
namespace {

// Runs once for each book named at the end of the file, with a new world each time.
class TaleDialogsTest : public ::testing::TestWithParam<const char*> {
 protected:
  TaleDialogsTest() {
    // The types have to be known before the load, because the scene's JSON refers to components by
    // type name.
    app::RegisterAllTypes();
    const std::string book = GetParam();
    const auto folder = std::filesystem::path(TALES_SOURCE_DIR) / "content/books" / book;
    for (const auto& file : std::filesystem::directory_iterator(folder))
      if (file.path().extension() == ".json")
        world.engine.RegisterScene({book, "Books/" + book, file.path()});
    world.engine.LoadSceneNow(book);
    world.Step(2);
  }
  // The test below ends with the tale paused, so the pause is lifted here to keep it from reaching
  // later tests.
  ~TaleDialogsTest() override { AudioListener::SetPause(false); }

  void Tap(const std::string& path) { testing::TapWhere(world.engine, path); }
  bool Shown(const std::string& path) { return testing::ActiveAt(world.engine, path); }
  bool Paused() { return world.engine.Find("TaleMenu")->GetComponent<TaleMenu>()->paused(); }

  testing::World world;
};

TEST_P(TaleDialogsTest, ThePauseMenuAndTheExitWindowNeverOpenTogether) {
  Tap("PauseButton");
  ASSERT_TRUE(Shown("TaleMenu/Block"));
  // The button lies under the open menu's shade, so this tap must have no effect.
  Tap("ExitButton");
  EXPECT_FALSE(Shown("ExitWindow/Confirm")) << "the menu's shade took the tap";
  Tap("TaleMenu/Block/Continue");
  EXPECT_FALSE(Shown("TaleMenu/Block"));
  EXPECT_FALSE(Paused());

  Tap("ExitButton");
  ASSERT_TRUE(Shown("ExitWindow/Confirm"));
  Tap("PauseButton");
  EXPECT_FALSE(Shown("TaleMenu/Block")) << "the exit window's shade took the tap";
  EXPECT_FALSE(Paused());
  // "Yes" agrees to go on with the tale: the window closes and the pages are still there.
  Tap("ExitWindow/Confirm/Yes");
  EXPECT_FALSE(Shown("ExitWindow/Confirm"));
  EXPECT_TRUE(Shown("Pages"));

  // With the exit window closed, its shade must no longer hold back the pause button.
  Tap("PauseButton");
  EXPECT_TRUE(Shown("TaleMenu/Block"));
  EXPECT_TRUE(Paused());
}

INSTANTIATE_TEST_SUITE_P(DemoTales, TaleDialogsTest,
                         ::testing::Values("Tales-Kolobok", "Tales-Teremok"));

}  // namespace
}  // namespace tales
