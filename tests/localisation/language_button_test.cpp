// The language buttons of the main menu as it ships: the one of the language in force is drawn
// filled and dark with a white caption, the other pale, and a tap on the other swaps them.

#include "localisation/language_button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/all_types.h"
#include "engine/engine.h"
#include "render/renderer.h"
#include "services/prefs.h"
#include "support/picture.h"
#include "support/screen_tap.h"
#include "support/world.h"
#include "ui/camera.h"
#include "ui/widgets.h"

namespace tales {
namespace {

using testing::Pixel;

constexpr Pixel kChosen{0x8a, 0x4a, 0x2a};
constexpr Pixel kOther{0xff, 0xf8, 0xe8};

class LanguageButtonTest : public ::testing::Test {
 protected:
  LanguageButtonTest() {
    app::RegisterAllTypes();
    const auto scenes = std::filesystem::path(TALES_SOURCE_DIR) / "content/scenes";
    world.engine.RegisterScene({"MainMenuScene", "Scenes/MainMenu/MainMenuScene",
                                scenes / "Scenes/MainMenu/MainMenuScene.json"});
  }

  // The policy accepted, so its window leaves the menu free.
  void Open(const std::optional<std::string>& lang) {
    world.engine.Service<PreferenceStore>().SetInt("isAcceptPlolicy", 1);
    if (lang) world.engine.Service<PreferenceStore>().SetString("currentLang", *lang);
    world.engine.LoadSceneNow("MainMenuScene");
    world.Step(2);
  }

  bool Chosen(const std::string& button) {
    auto* shows = world.engine.Find(button)->GetComponent<LanguageButton>();
    return shows != nullptr && shows->chosen();
  }

  // The drawn colour inside a button, beside its caption.
  Pixel Fill(const testing::Picture& picture, const std::string& button) {
    const Vec2 centre = world.engine.Find(button)->WorldPosition().xy();
    const Vec2 screen =
        Camera::main(world.engine)->WorldToScreenPoint({centre.x - 0.56f, centre.y, 0});
    return picture.At(static_cast<int>(screen.x), picture.height - 1 - static_cast<int>(screen.y));
  }

  testing::Picture Draw() {
    OffscreenRenderer renderer(1280, 720);
    renderer.Draw(world.engine);
    const auto file = world.dir / "menu.png";
    EXPECT_TRUE(renderer.SavePng(file));
    return testing::LoadPicture(file);
  }

  testing::World world;
};

TEST_F(LanguageButtonTest, TheButtonOfTheLanguageInForceIsDrawnChosenAndATapSwapsThem) {
  struct Case {
    std::optional<std::string> stored;
    std::string chosen, other;
  };
  const Case cases[] = {{std::nullopt, "LangRu", "LangEn"}, {"en", "LangEn", "LangRu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Open(c.stored);
    EXPECT_TRUE(Chosen(c.chosen));
    EXPECT_FALSE(Chosen(c.other));
    testing::Picture picture = Draw();
    EXPECT_TRUE(testing::Near(Fill(picture, c.chosen), kChosen));
    EXPECT_TRUE(testing::Near(Fill(picture, c.other), kOther));
    auto* caption = world.engine.Find(c.chosen + "/Caption")->GetComponent<Text>();
    EXPECT_EQ(caption->color, (Color{1, 1, 1, 1}));

    testing::TapWhere(world.engine, c.other);
    world.Step();
    EXPECT_TRUE(Chosen(c.other));
    EXPECT_FALSE(Chosen(c.chosen));
    picture = Draw();
    EXPECT_TRUE(testing::Near(Fill(picture, c.other), kChosen));
    EXPECT_TRUE(testing::Near(Fill(picture, c.chosen), kOther));
  }
}

}  // namespace
}  // namespace tales
