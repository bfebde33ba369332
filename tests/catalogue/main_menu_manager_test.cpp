/*
 * Checks how the main menu turns its lists of books, games and videos into two shelves, shows them
 * in pages of six slots, and decides what a tap on a cover opens. Each test opens a MenuWorld with
 * entries written in a short notation, drives the menu through its own methods or through taps,
 * and reads back the shelf lists, the slots or the place a tap reached. In the notation * puts an
 * entry on the second shelf, ! hides it, ? makes it not active, and ~en hides it when the language
 * is en.
 */
#include "catalogue/main_menu_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/log.h"
#include "catalogue/menu_world.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Takes the entry by value, so the caller's own stays unchanged; leaving out the key clears it.
Entry With(Entry entry, const std::string& preview, const std::string& key = "") {
  entry.preview = preview;
  entry.key = key;
  return entry;
}

TEST(ShelfAssembly, EntriesOfBooksArePaddedToAMultipleOfThreeOnTheirOwnShelf) {
  struct Case {
    const char* books;
    const char* games;
    const char* videos;
    std::optional<std::string> lang;
    const char* first;
    const char* second;
  };
  // An underscore is an empty place. In the first case four books are padded to six before the
  // games follow, and the games are not padded, so the list ends at eight positions. A shelf
  // without books gets no padding.
  const Case cases[] = {
      {"a b c d", "e f", "", {}, "a b c d _ _ e f", ""},
      {"a b c d e", "", "", {}, "a b c d e _", ""},
      {"a b c", "", "", {}, "a b c", ""},
      {"a b c d e f", "", "", {}, "a b c d e f", ""},
      {"", "", "", {}, "", ""},
      // Only the entries of books are counted.
      {"", "a b c d e f g", "", {}, "a b c d e f g", ""},
      {"a", "b", "c", {}, "a _ _ b c", ""},
      // The flag decides the shelf, not the list.
      {"a*", "b c*", "d", {}, "b d", "a _ _ c"},
      // Each shelf has its own count.
      {"a b c d*", "", "", {}, "a b c", "d _ _"},
      // Hidden ones are never counted or placed; languages match exactly.
      {"a b! c~en d~ru", "e!", "", "en", "a d _", ""},
      {"a b! c~en d~ru", "", "", "ru", "a c _", ""},
      {"a c~en d~ru", "", "", {}, "a c d", ""},
      {"a c~en", "", "", "EN", "a c _", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.books) + " | " + c.games + " | " + c.videos + " | " +
                 c.lang.value_or("none"));
    MenuWorld world;
    world.Open(Entries(c.books), Entries(c.games), Entries(c.videos), c.lang);
    EXPECT_EQ(world.ShelfList(false), c.first);
    EXPECT_EQ(world.ShelfList(true), c.second);
  }
}

// The last page is (positions - 1) / 6 in whole numbers: 12 positions end at page 1, 13 at page 2.
// A dash is a hidden slot.
TEST(ShelfPages, SixPositionsToAPageWithEmptyPlacesHiddenAndTheLastPageReachable) {
  struct Case {
    const char* books;
    const char* games;
    int downs;
    int page;
    std::vector<std::string> slots;
  };
  const Case cases[] = {
      // Twelve positions: pages 0 and 1, and no further.
      {"a b c d e f", "g h i j k l", 3, 1, {"gRu", "hRu", "iRu", "jRu", "kRu", "lRu"}},
      // Thirteen: a page 2 with one cover.
      {"a b c d e f", "g h i j k l m", 3, 2, {"mRu", "-", "-", "-", "-", "-"}},
      // Six with an empty place last: five covers, and no page after.
      {"a b c d e", "", 1, 0, {"aRu", "bRu", "cRu", "dRu", "eRu", "-"}},
      // The empty places take positions on the page they fall on.
      {"a b c d", "e f g", 1, 1, {"eRu", "fRu", "gRu", "-", "-", "-"}},
      {"a b c d", "e f g", 0, 0, {"aRu", "bRu", "cRu", "dRu", "-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.books) + " | " + c.games + " down " + std::to_string(c.downs));
    MenuWorld world;
    world.Open(Entries(c.books), Entries(c.games));
    // Some cases page down more often than there are pages, to show that the extra steps change
    // nothing.
    for (int i = 0; i < c.downs; ++i)
      world.Menu().MyBookPageDown();
    EXPECT_EQ(world.Menu().currentMyBookPage, c.page);
    EXPECT_THAT(world.Slots(false), ElementsAreArray(c.slots));
  }
}

TEST(ShelfPages, UpStopsAtTheFirstPageAndTheSecondShelfLogsEveryStep) {
  MenuWorld world;
  // The first shelf holds six positions, so one page. The second holds g, two empty places and
  // seven games, ten positions, so its last page is (10 - 1) / 6 = 1.
  world.Open(Entries("a b c d e f g*"), Entries("h* i* j* k* l* m* n*"));
  LogCapture log;
  world.Menu().MyBookPageUp();
  world.Menu().VipBookPageUp();
  EXPECT_EQ(world.Menu().currentMyBookPage, 0);
  EXPECT_EQ(world.Menu().currentVipBookPage, 0);

  world.Menu().VipBookPageDown();
  // This step is already past the last page: it moves nothing but is still logged.
  world.Menu().VipBookPageDown();
  EXPECT_EQ(world.Menu().currentVipBookPage, 1);
  // "g _ _" from books, then the seven games.
  EXPECT_THAT(world.Slots(true), ElementsAre("kRu", "lRu", "mRu", "nRu", "-", "-"));
  // Paging one shelf leaves the other on its page.
  EXPECT_THAT(world.Slots(false), ElementsAre("aRu", "bRu", "cRu", "dRu", "eRu", "fRu"));
  world.Menu().VipBookPageUp();
  EXPECT_EQ(world.Menu().currentVipBookPage, 0);
  // Four calls on the second shelf give four lines, including the two that did not move; the first
  // shelf's MyBookPageUp adds none.
  EXPECT_THAT(log.lines(),
              ElementsAre("VipBookPageUp", "VipBookPageDown", "VipBookPageDown", "VipBookPageUp"));
}

TEST(ShelfPages, CoversFollowTheLanguageReadAtStartWithSoonAndMasterclassMarkers) {
  Entry masterclass = Entries("m")[0];
  masterclass.kind = 3;
  Entry unset = Entries("u")[0];
  unset.kind = 0;
  Entry game = Entries("g*")[0];
  game.kind = 2;
  // All five are in the list of books, but the starred one goes to the second shelf. That leaves
  // four and one, padded to six and three, and the empty places show as dashes.
  const std::vector<Entry> books = {Entries("a")[0], Entries("b?")[0], masterclass, unset, game};
  struct Case {
    std::optional<std::string> lang;
    std::vector<std::string> first;
    std::vector<std::string> second;
  };
  // Kind 3 alone adds the masterclass marker; kinds 0 and 2 show a plain cover. Without a stored
  // language the covers are the Russian ones.
  const Case cases[] = {
      {"en", {"aEn", "bEn soon", "mEn masterclass", "uEn", "-", "-"}, {"gEn", "-", "-"}},
      {"ru", {"aRu", "bRu soon", "mRu masterclass", "uRu", "-", "-"}, {"gRu", "-", "-"}},
      {{}, {"aRu", "bRu soon", "mRu masterclass", "uRu", "-", "-"}, {"gRu", "-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang.value_or("none"));
    MenuWorld world;
    world.Open(books, {}, {}, c.lang);
    EXPECT_THAT(world.Slots(false), ElementsAreArray(c.first));
    EXPECT_THAT(world.Slots(true),
                ElementsAre(c.second[0], c.second[1], c.second[2], "-", "-", "-"));
    // A language chosen while the menu is open changes the covers only at its next start.
    world.prefs.SetString("currentLang", c.lang == "en" ? "ru" : "en");
    // Redrawing here matters: otherwise the covers would stay the same merely because nothing had
    // drawn them again.
    world.Menu().UpdateBooks();
    EXPECT_THAT(world.Slots(false), ElementsAreArray(c.first));
  }
}

// What a tap on a cover reached: "preview NAME", "event NAME", "key KEY", "bundle SCENE LINK"
// or "nothing".
std::string Reached(MenuWorld& world) {
  // Every destination is collected rather than the first one found, so a tap that opened two
  // things at once fails the comparison.
  std::vector<std::string> reached;
  if (world.Active("Preview")) reached.push_back("preview " + world.Showing(false));
  if (world.Active("EventPreview")) reached.push_back("event " + world.Showing(true));
  if (!world.Addressables()._sceneName.empty())
    reached.push_back("key " + world.Addressables()._sceneName);
  if (!world.Loader().currentSceneName.empty())
    reached.push_back("bundle " + world.Loader().currentSceneName + " " +
                      world.Loader().androidBandleURL);
  std::string text;
  for (const std::string& part : reached)
    text += (text.empty() ? "" : ", ") + part;
  return text.empty() ? "nothing" : text;
}

TEST(BookButtons, APreviewAlwaysGoesFirstThenTheKeyThenTheBundle) {
  // It has a key as well, to show that a masterclass with a preview opens the event window and not
  // the key.
  Entry masterclass = With(Entries("m")[0], "Bread", "BreadKey");
  masterclass.kind = 3;
  Entry vipMasterclass = With(Entries("v?*")[0], "Clay");
  vipMasterclass.kind = 3;
  struct Case {
    Entry entry;
    std::string reached;
  };
  // The first three cases take away the preview and then the key, so each next choice comes into
  // play. On the first shelf an entry that is not active does nothing even with a preview.
  const Case cases[] = {
      {With(Entries("a")[0], "Kolobok", "KolobokKey"), "preview Kolobok:1"},
      {With(Entries("a")[0], "", "KolobokKey"), "key KolobokKey"},
      {With(Entries("a")[0], ""), "bundle aScene http://127.0.0.1:9/2022-1/a"},
      {With(Entries("a?")[0], "Kolobok", "KolobokKey"), "nothing"},
      {With(Entries("a?")[0], "", "KolobokKey"), "nothing"},
      // On the second shelf a game that is not active may still be previewed.
      {With(Entries("g?*")[0], "Teremok", "TeremokKey"), "preview Teremok:1"},
      {With(Entries("g?*")[0], "", "TeremokKey"), "nothing"},
      {masterclass, "event Bread:1"},
      {vipMasterclass, "event Clay:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.Json());
    // A new world for each case, since Reached reads state that an earlier tap would have left
    // behind.
    MenuWorld world;
    world.Open({c.entry});
    // The only entry stands in slot 0 of the shelf its flag names.
    world.Tap(c.entry.game, 0);
    EXPECT_EQ(Reached(world), c.reached);
  }
}

TEST(BookButtons, AfterPagingASlotDoesWhatItsNewEntrySaysAndNothingForOneThatIsNotActive) {
  // Six books fill page 0 without padding, so the games g and h take slots 0 and 1 of page 1.
  std::vector<Entry> books;
  for (const char* name : {"a", "b", "c", "d", "e", "f"})
    books.push_back(With(Entries(name)[0], "", std::string(name) + "Key"));
  const std::vector<Entry> games = {With(Entries("g?")[0], "", "gKey"),
                                    With(Entries("h")[0], "", "hKey")};
  MenuWorld world;
  world.Open(books, games);

  world.Tap(false, 0);
  EXPECT_EQ(world.Addressables()._sceneName, "aKey");
  world.Menu().MyBookPageDown();
  // The key of the first tap would otherwise remain and hide that the next tap reached nothing.
  world.Addressables()._sceneName.clear();
  world.Tap(false, 0);
  EXPECT_EQ(Reached(world), "nothing");
  world.Tap(false, 1);
  EXPECT_EQ(world.Addressables()._sceneName, "hKey");

  // Paging back must give slot 0 its first action again; the name still holds hKey, so aKey can
  // only come from this tap.
  world.Menu().MyBookPageUp();
  world.Tap(false, 0);
  EXPECT_EQ(world.Addressables()._sceneName, "aKey");
}

TEST(BookButtons, TheSlotsOwnSceneActionsStayAndRunBeforeTheShelfsOwn) {
  MenuWorld world;
  world.Open({With(Entries("a?")[0], "", "aKey")});
  Button& button = *world.Object("My/0").GetComponent<Button>();
  // The entry is not active, so the shelf has added no listener of its own and the tap below can
  // only run the scene's action.
  EXPECT_EQ(button.listenerCount(), 0u);
  button.onClick.push_back({world.Object("Menu").ref(), "ShowVipBooks", std::nullopt});
  // Closed first, so that finding the panel open afterwards proves the action ran.
  world.Menu().CloseVipBooks();
  world.Tap(false, 0);
  EXPECT_TRUE(world.Active("Vip"));
  // The scene's action is still there after the tap, neither used up nor doubled.
  EXPECT_EQ(button.onClick.size(), 1u);
}

TEST(BookButtons, PanelsAndPreviewsOpenAndClose) {
  MenuWorld world;
  world.Open({With(Entries("a")[0], "Kolobok")});
  // Both panels start this part closed, so the Show calls have something to change.
  world.Menu().CloseMyBooks();
  world.Menu().CloseVipBooks();
  EXPECT_FALSE(world.Active("My"));
  EXPECT_FALSE(world.Active("Vip"));
  world.Menu().ShowMyBooks();
  world.Menu().ShowVipBooks();
  EXPECT_TRUE(world.Active("My"));
  EXPECT_TRUE(world.Active("Vip"));

  world.Tap(false, 0);
  EXPECT_TRUE(world.Active("Preview"));
  world.Menu().ClosePreview();
  EXPECT_FALSE(world.Active("Preview"));
  // The only entry opens the ordinary preview, so the event window is opened by hand to have
  // something to close.
  world.Object("EventPreview").SetActive(true);
  world.Menu().CloseEventPreview();
  EXPECT_FALSE(world.Active("EventPreview"));
}

TEST(BookButtons, AMenuThatStartsAgainBuildsItsShelvesAnewOnPageZero) {
  MenuWorld world;
  // Seven books are padded to nine positions, enough for a second page to leave before the
  // restart.
  world.Open(Entries("a b c d e f g"));
  world.Menu().MyBookPageDown();
  ASSERT_EQ(world.Menu().currentMyBookPage, 1);
  world.engine.LoadSceneNow("MainMenuScene");
  world.Step();
  EXPECT_EQ(world.Menu().currentMyBookPage, 0);
  // The list has the same nine positions as before, not the old ones with new ones added after
  // them.
  EXPECT_EQ(world.ShelfList(false), "a b c d e f g _ _");
}

}  // namespace
}  // namespace tales::testing
