// The decorating book packed and served, opened from the games shelf and played as a child plays
// it: four cookies decorated by taps on the item menus, one of them finished too early, to the
// final arrangement and the win page.

#include <gtest/gtest.h>

#include <string>

#include "games/cookie_decorating/start_cookie_game_manager.h"
#include "support/object_path.h"
#include "support/packed_book.h"
#include "support/screen_tap.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

const std::string kBoard = "CookieGame/Board/";

std::string CookiePath(int cookie) {
  return "CookieGame/Cookies/Cookie" + std::to_string(cookie);
}

// The variants a cookie shows, as "glaze/spray/pattern" with "-" for a bare layer and "+"
// joining several shown at once.
std::string Layers(PackedBook& book, int cookie) {
  std::string shown;
  for (const char* layer : {"Glaze", "Spray", "Pattern"}) {
    std::string variants;
    for (int n = 1; n <= 6; ++n)
      if (ObjectAt(book.engine(), CookiePath(cookie) + "/" + layer + "/0" + std::to_string(n))
              .activeSelf())
        variants += (variants.empty() ? "" : "+") + std::to_string(n);
    shown += (shown.empty() ? "" : "/") + (variants.empty() ? std::string("-") : variants);
  }
  return shown;
}

void Tap(PackedBook& book, const std::string& path) {
  TapWhere(book.engine(), kBoard + path);
}

// A cookie decorated the way the menus page: glaze on menu 0, then forward to the sprays and
// the patterns, and done.
void Decorate(PackedBook& book, int glaze, int spray, int pattern) {
  Tap(book, "Menus/0/0" + std::to_string(glaze));
  Tap(book, "Next");
  Tap(book, "Menus/1/0" + std::to_string(spray));
  Tap(book, "Next");
  Tap(book, "Menus/2/0" + std::to_string(pattern));
  Tap(book, "Done");
}

std::string TypeSprite(PackedBook& book, int type) {
  const Image* image =
      ObjectAt(book.engine(), kBoard + "Types/" + std::to_string(type)).GetComponent<Image>();
  return image && image->sprite ? image->sprite->name : "";
}

TEST(DecoratePlay, FourCookiesOneFinishedTooEarlyFromTheGamesShelfToTheWinPage) {
  PackedBook book("books/Games-Decorate");
  book.OpenFromMenu("DecorateRu", "Intro/Play");
  book.Seconds(0.5);
  book.Picture("decorate-1-start");
  TapWhere(book.engine(), "Intro/Play");
  ASSERT_TRUE(book.Shows(kBoard + "Menus/0"));
  ASSERT_TRUE(book.Shows(CookiePath(0)));
  EXPECT_EQ(TypeSprite(book, 0), "type_round_on");

  // The pause button opens the in-tale menu over the board, and it closes again.
  TapWhere(book.engine(), "ControlBar/PauseButton");
  ASSERT_TRUE(book.Shows("ControlBar/TaleMenu/Block"));
  TapWhere(book.engine(), "ControlBar/TaleMenu/Block/Continue");
  EXPECT_FALSE(book.Shows("ControlBar/TaleMenu/Block"));

  // Two glazes one after the other leave the second; the sprays are a page on.
  Tap(book, "Menus/0/03");
  Tap(book, "Menus/0/05");
  Tap(book, "Next");
  ASSERT_TRUE(book.Shows(kBoard + "Menus/1"));
  EXPECT_FALSE(book.Shows(kBoard + "Menus/0"));
  Tap(book, "Menus/1/02");
  EXPECT_EQ(Layers(book, 0), "5/2/-");

  // Done without a pattern: the hint, and nothing moves on.
  Tap(book, "Done");
  book.Seconds(0.3);
  EXPECT_TRUE(book.Shows(kBoard + "Bubble"));
  EXPECT_FALSE(book.Shows(kBoard + "Praise"));
  EXPECT_TRUE(book.Shows(CookiePath(0)));
  EXPECT_FALSE(book.Shows(CookiePath(1)));
  EXPECT_TRUE(book.Shows(kBoard + "Menus/1"));
  EXPECT_TRUE(book.Shows(kBoard + "Headers/1"));
  EXPECT_EQ(Layers(book, 0), "5/2/-");
  book.Picture("decorate-2-half-decorated");
  book.Seconds(2);
  EXPECT_FALSE(book.Shows(kBoard + "Bubble"));

  Tap(book, "Next");
  Tap(book, "Menus/2/04");
  Tap(book, "Done");
  book.Seconds(0.2);
  EXPECT_TRUE(book.Shows(kBoard + "Praise"));
  EXPECT_TRUE(book.Shows(CookiePath(1)));
  EXPECT_FALSE(book.Shows(CookiePath(0)));
  EXPECT_TRUE(book.Shows(kBoard + "Menus/0"));
  EXPECT_EQ(TypeSprite(book, 1), "type_star_on");
  EXPECT_EQ(TypeSprite(book, 0), "type_round_off");
  EXPECT_EQ(Layers(book, 1), "-/-/-");

  // A look back at the first cookie shows it as it was left.
  Tap(book, "Types/0");
  EXPECT_TRUE(book.Shows(CookiePath(0)));
  EXPECT_EQ(Layers(book, 0), "5/2/4");
  Tap(book, "Types/1");
  ASSERT_TRUE(book.Shows(CookiePath(1)));

  Decorate(book, 2, 3, 5);
  book.Seconds(1.6);
  ASSERT_TRUE(book.Shows(CookiePath(2)));
  // Paging back from the glazes reaches the patterns at once.
  Tap(book, "Menus/0/04");
  Tap(book, "Back");
  ASSERT_TRUE(book.Shows(kBoard + "Menus/2"));
  Tap(book, "Menus/2/02");
  Tap(book, "Back");
  Tap(book, "Menus/1/04");
  book.Picture("decorate-3-mid-way");
  Tap(book, "Done");
  book.Seconds(1.6);
  ASSERT_TRUE(book.Shows(CookiePath(3)));
  Decorate(book, 6, 5, 6);
  book.Seconds(0.5);

  // The four decorated cookies together, the board gone, and no praise for a next cookie.
  ASSERT_TRUE(book.Shows("CookieGame/Win"));
  EXPECT_FALSE(book.Shows(kBoard));
  const char* decorations[] = {"5/2/4", "2/3/5", "4/4/2", "6/5/6"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(book.Shows(CookiePath(i))) << i;
    EXPECT_EQ(Layers(book, i), decorations[i]) << i;
    const Vec3 at = ObjectAt(book.engine(), CookiePath(i)).transform.localPosition;
    const Vec2 wanted = StartCookieGameManager::kFinalArrangement[static_cast<std::size_t>(i)];
    EXPECT_NEAR(at.x, wanted.x / StartCookieGameManager::kCanvasUnitsPerWorldUnit, 1e-4) << i;
    EXPECT_NEAR(at.y, wanted.y / StartCookieGameManager::kCanvasUnitsPerWorldUnit, 1e-4) << i;
  }
  book.Picture("decorate-4-arrangement");

  TapWhere(book.engine(), "CookieGame/Win/Serve");
  book.Seconds(0.6);
  EXPECT_FALSE(book.Shows("CookieGame"));
  ASSERT_TRUE(book.Shows("WinPage"));
  book.Picture("decorate-5-win");
  TapWhere(book.engine(), "WinPage/ToMenu");
  EXPECT_TRUE(book.StepUntil([&] { return book.engine().ActiveScene().name == "MainMenuScene"; }));
}

}  // namespace
}  // namespace tales::testing
