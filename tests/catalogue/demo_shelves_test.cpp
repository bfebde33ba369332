// The demo catalogue as a child sees it: no page of either shelf shows an empty slot between
// covers, in Russian or in English, also after an author adds a tale with `tales new-book`.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "app/build_scenes.h"
#include "catalogue/main_menu_manager.h"
#include "engine/game_object.h"
#include "services/prefs.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;

// The shelf list by book names, an empty place as "_".
std::string Names(const std::vector<LumBook*>& shelf) {
  std::string names;
  for (const LumBook* book : shelf)
    names += (names.empty() ? "" : " ") + (book == nullptr ? std::string("_") : book->bookName);
  return names;
}

struct Shelves {
  std::string tales, games;
};

// The two shelf lists of the content folder's menu, opened in the language.
Shelves ShelvesOf(const fs::path& content, const std::string& language) {
  app::RegisterAllTypes();
  World world;
  for (SceneEntry& scene : app::FindBuildScenes(content / "scenes"))
    world.engine.RegisterScene(std::move(scene));
  world.engine.Service<PreferenceStore>().SetString("currentLang", language);
  world.engine.LoadSceneNow("MainMenuScene");
  world.Step();
  const MainMenuManager* menu = nullptr;
  world.engine.VisitActive([&](GameObject& object) {
    if (menu == nullptr) menu = object.GetComponent<MainMenuManager>();
    return menu == nullptr;
  });
  if (menu == nullptr) throw std::runtime_error("the menu scene has no MainMenuManager");
  return {Names(menu->allMyBooks), Names(menu->allVipBooks)};
}

void ExpectNoHoles(const fs::path& content, const std::string& what) {
  for (const char* language : {"ru", "en"}) {
    const Shelves shelves = ShelvesOf(content, language);
    for (const std::string& shelf : {shelves.tales, shelves.games})
      EXPECT_EQ(shelf.find('_'), std::string::npos)
          << what << " in " << language << " leaves an empty slot: " << shelf;
  }
}

TEST(DemoShelves, NoPageOfEitherShelfHasAnEmptySlotInEitherLanguage) {
  const fs::path content = fs::path(TALES_SOURCE_DIR) / "content";
  ExpectNoHoles(content, "the demo menu");
  // Both shelves hold something in both languages, the tale hidden in English aside.
  EXPECT_NE(ShelvesOf(content, "ru").tales.find("Ryaba"), std::string::npos);
  EXPECT_EQ(ShelvesOf(content, "en").tales.find("Ryaba"), std::string::npos);
}

TEST(DemoShelves, ATaleAddedByNewBookJoinsTheTaleShelfLastWithoutAHole) {
  TempDir dir;
  const fs::path content = dir / "content";
  fs::copy(fs::path(TALES_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  for (const char* key : {"Owl", "Hedgehog"}) {
    const ProgramResult made =
        RunProgram({TALES_BINARY, "new-book", key, "--content", content.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ExpectNoHoles(content, std::string("the menu with ") + key);
  }
  for (const char* language : {"ru", "en"}) {
    const std::string tales = ShelvesOf(content, language).tales;
    EXPECT_TRUE(tales.ends_with("Owl Hedgehog")) << tales;
  }
}

}  // namespace
}  // namespace tales::testing
