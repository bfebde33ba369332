// The cookie book as a child plays it: packed by the real packer, served on loopback, opened by
// its content key, and played by dragging cookies onto the plates of their number until the
// win page shows. Pictures of the start, the middle and the win are kept for a person to look at.

#include <gtest/gtest.h>
#include <algorithm>

#include <filesystem>
#include <optional>

#include "app/all_types.h"
#include "app/pack_tool.h"
#include "board_scene.h"
#include "content/content_test_world.h"
#include "render/renderer.h"
#include "support/screen_drag.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kPictures =
    fs::path(TALES_BINARY).parent_path().parent_path() / "test-pictures" / "games";

class CookieBookTest : public ContentTest {
 protected:
  CookieBookTest() {
    fs::create_directories(books / "books");
    fs::copy(fs::path(TALES_SOURCE_DIR) / "content" / "books" / "Games-Cookies",
             books / "books" / "Games-Cookies", fs::copy_options::recursive);
    app::PackContent(books, packed / "site");
    server->SetFolder(packed / "site");
    Start();
    app::RegisterAllTypes();
    OpenMenu();
    Manager().LoadSceneByName("Games-Cookies");
    opened = world->StepUntil([&] { return world->engine.Find("Board") != nullptr; });
    world->Step(2);
  }

  // The active objects whose name starts so, with the number their picture shows.
  std::vector<std::pair<GameObject*, int>> Shown(const std::string& name, const char* picture) {
    std::vector<std::pair<GameObject*, int>> found;
    world->engine.VisitActive([&](GameObject& o) {
      const std::string sprite = testing::Shown(o);
      if (o.name.starts_with(name) && sprite.starts_with(picture))
        found.emplace_back(&o, std::stoi(sprite.substr(std::string(picture).size())));
      return true;
    });
    return found;
  }
  std::string Score() { return Object("Score").GetComponent<Text>()->text; }
  // The corner of the screen farthest from every plate, whatever the deal.
  Vec2 Away() {
    Vec2 away{0, 0};
    float farthest = -1;
    for (Vec2 corner : {Vec2{-7.5f, -4}, Vec2{7.5f, -4}, Vec2{-7.5f, 3.5f}, Vec2{7.5f, 3.5f}}) {
      float nearest = 1e9f;
      for (auto [plate, plateNumber] : Shown("DragTargetSprite", "target")) {
        const Vec2 at = plate->WorldPosition().xy();
        nearest = std::min(
            nearest, (at.x - corner.x) * (at.x - corner.x) + (at.y - corner.y) * (at.y - corner.y));
      }
      if (nearest > farthest) {
        farthest = nearest;
        away = corner;
      }
    }
    return away;
  }
  // Drags a cookie that fits a plate onto it; false when the board shows none.
  bool PlaceAMatchingCookie() {
    for (auto [cookie, number] : Shown("Cookie", "cookie"))
      for (auto [plate, plateNumber] : Shown("DragTargetSprite", "target"))
        if (number == plateNumber) {
          DragWorldPoints(world->engine, cookie->WorldPosition().xy(), plate->WorldPosition().xy());
          return true;
        }
    return false;
  }
  void Picture(const std::string& name) {
    fs::create_directories(kPictures);
    OffscreenRenderer renderer(1280, 720);
    renderer.Draw(world->engine);
    EXPECT_TRUE(renderer.SavePng(kPictures / (name + ".png")));
  }

  TempDir packed;
  fs::path books = packed / "content";
  bool opened = false;
};

TEST_F(CookieBookTest, ACookieOnThePlateOfItsNumberScoresUntilTheTwentiethWins) {
  ASSERT_TRUE(opened);
  EXPECT_EQ(Score(), "0");
  Picture("cookies-start");

  // A cookie let go away from the plates goes back to its place and scores nothing.
  GameObject& first = *Shown("Cookie", "cookie").front().first;
  const Vec2 home = first.WorldPosition().xy();
  DragWorldPoints(world->engine, home, Away());
  EXPECT_EQ(first.WorldPosition().xy(), home);
  EXPECT_EQ(Score(), "0");

  int deals = 0;
  for (int drag = 0; drag < 200 && !Active("WinPage"); ++drag) {
    std::optional<std::pair<GameObject*, Vec2>> move;
    for (auto [cookie, number] : Shown("Cookie", "cookie"))
      for (auto [plate, plateNumber] : Shown("DragTargetSprite", "target"))
        if (!move && number == plateNumber) move.emplace(cookie, plate->WorldPosition().xy());
    ASSERT_TRUE(move) << "the board shows no cookie that fits a plate";
    const std::string before = Score();
    DragWorldPoints(world->engine, move->first->WorldPosition().xy(), move->second);
    EXPECT_EQ(Score(), std::to_string(std::stoi(before) + 1));
    EXPECT_FALSE(move->first->activeSelf() && !Active("NewDeal"));  // used up, unless dealt again
    if (Active("NewDeal")) ++deals;
    if (Score() == "10") Picture("cookies-middle");
  }
  ASSERT_TRUE(Active("WinPage"));
  EXPECT_EQ(Score(), "20");
  EXPECT_GE(deals, 1);  // four cookies do not last for twenty points
  world->Step(30);
  Picture("cookies-win");
}

TEST_F(CookieBookTest, CookiesDealtAgainScoreOnlyWhereTheyAreLetGo) {
  ASSERT_TRUE(opened);
  for (int deals = 0, drag = 0; deals < 3 && drag < 200 && !Active("WinPage"); ++drag) {
    ASSERT_TRUE(PlaceAMatchingCookie()) << "the board shows no cookie that fits a plate";
    if (!Active("NewDeal")) continue;
    ++deals;
    world->Step(120);  // the news of the deal goes away
    // Every cookie, those that scored before the deal too, let go on the empty table.
    log.Clear();
    const std::string before = Score();
    for (auto [cookie, number] : Shown("Cookie", "cookie"))
      DragWorldPoints(world->engine, cookie->WorldPosition().xy(), Away());
    for (const std::string& line : log.lines())
      EXPECT_EQ(line.find(" ---- "), std::string::npos) << "after deal " << deals << ": " << line;
    EXPECT_EQ(Score(), before) << "after deal " << deals;
  }
}

}  // namespace
}  // namespace tales::testing
