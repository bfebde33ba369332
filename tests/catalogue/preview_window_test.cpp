/*
 * Checks what a preview window puts on its board and what its play button starts. The window tests
 * share a fixture that opens a menu without entries and switches both windows on by hand, then
 * call the window directly; the shelf tests build their own menu and reach the window by tapping a
 * slot. The outcome is read from the visible pages, the play button's state and which of the two
 * loaders received a scene name.
 */
#include "catalogue/preview_window.h"

#include <gtest/gtest.h>

#include "catalogue/menu_world.h"

namespace tales::testing {
namespace {

// Without a key, play goes to the bundle loader with the scene name and link; with one, it goes to
// the addressable manager.
LumBook Book(const std::string& preview, bool active, const std::string& key = "") {
  LumBook book;
  book.bookName = preview;
  book.previewName = preview;
  book.sceneName = preview + "Scene";
  book.assetLink = "http://127.0.0.1:9/books/" + preview;
  book.addressableName = key;
  book.isActive = active;
  return book;
}

// The scene holds both windows inactive, so they are switched on and given a step before a test
// calls them.
class PreviewWindowTest : public ::testing::Test {
 protected:
  PreviewWindowTest() {
    world.Open({});
    world.Object("Preview").SetActive(true);
    world.Object("EventPreview").SetActive(true);
    world.Step();
  }
  void Play(const std::string& window = "Preview") {
    world.Object(window + "/Play").GetComponent<Button>()->OnTap();
  }

  MenuWorld world;
};

TEST_F(PreviewWindowTest, LeafsThroughThreePagesWrappingAfterTheThirdAndStoppingAtTheFirst) {
  PreviewWindow& preview = world.Preview();
  preview.ShowPreview(Book("Kolobok", true));
  EXPECT_EQ(world.Showing(false), "Kolobok:1");
  // {steps, page}: "+" is next, "-" is previous.
  const std::pair<const char*, const char*> road[] = {
      {"-", "Kolobok:1"}, {"+", "Kolobok:2"}, {"+", "Kolobok:3"},
      {"+", "Kolobok:1"}, {"-", "Kolobok:1"}, {"+", "Kolobok:2"},
      {"-", "Kolobok:1"}, {"+", "Kolobok:2"}, {"+", "Kolobok:3"}};
  for (const auto& [step, shown] : road) {
    if (std::string(step) == "+")
      preview.nextBtn();
    else
      preview.prevBtn();
    EXPECT_EQ(world.Showing(false), shown);
  }
  // The road ends on page 3, so showing the same book again proves a real return to page 1.
  EXPECT_EQ(preview.currentPage, 3);
  preview.ShowPreview(Book("Kolobok", true));
  EXPECT_EQ(world.Showing(false), "Kolobok:1");
}

TEST_F(PreviewWindowTest, ShowingOnePreviewHidesTheOneLeftOnTheBoard) {
  world.Preview().ShowPreview(Book("Kolobok", true));
  // Leafing to page 2 first makes the next check tell more: a page number carried over would give
  // "Teremok:2".
  world.Preview().nextBtn();
  world.Preview().ShowPreview(Book("Teremok", true));
  EXPECT_EQ(world.Showing(false), "Teremok:1");
  EXPECT_EQ(world.Preview().currentName, "Teremok");
  EXPECT_EQ(world.Preview().sceneName, "TeremokScene");
  // A name the board does not hold shows nothing, and the play button still gets its book.
  world.Preview().ShowPreview(Book("Missing", true, "MissingKey"));
  EXPECT_EQ(world.Showing(false), "");
  // Leafing with no preview on the board must do no harm and must not lose the key that play
  // needs.
  world.Preview().nextBtn();
  Play();
  EXPECT_EQ(world.Addressables()._sceneName, "MissingKey");
}

TEST_F(PreviewWindowTest, PlayStartsTheBookShownLastAndABookNotActiveHasNoPlayButton) {
  world.Preview().ShowPreview(Book("Kolobok", true, "KolobokKey"));
  EXPECT_TRUE(world.Active("Preview/Play"));
  // This book has no key, so a key left over from the one before would show up as "KolobokKey" in
  // the manager.
  world.Preview().ShowPreview(Book("Teremok", true));
  Play();
  EXPECT_EQ(world.Addressables()._sceneName, "");
  EXPECT_EQ(world.Loader().currentSceneName, "TeremokScene");
  EXPECT_EQ(world.Loader().androidBandleURL, "http://127.0.0.1:9/books/Teremok");

  world.Preview().ShowPreview(Book("Repka", false, "RepkaKey"));
  EXPECT_FALSE(world.Active("Preview/Play"));
  EXPECT_EQ(world.Showing(false), "Repka:1");
  // An active book after an inactive one has to bring the play button back.
  world.Preview().ShowPreview(Book("Kolobok", true, "KolobokKey"));
  EXPECT_TRUE(world.Active("Preview/Play"));
  Play();
  EXPECT_EQ(world.Addressables()._sceneName, "KolobokKey");
}

TEST_F(PreviewWindowTest, TheEventPreviewAlwaysPlaysThroughTheBundleLoaderAndLeavesItsPages) {
  PreviewWindow& preview = world.EventPreview();
  // The board is put in a state that ShowPreview would not leave: page 3 alone, and no play
  // button. The event preview keeps both, though currentPage reads 1.
  world.Object("EventPreview/Board/Bread/Block1").SetActive(false);
  world.Object("EventPreview/Board/Bread/Block3").SetActive(true);
  world.Object("EventPreview/Play").SetActive(false);
  preview.ShowEventPreview("Bread", "BreadScene", "http://127.0.0.1:9/2021/bread");
  EXPECT_EQ(world.Showing(true), "Bread:3");
  EXPECT_FALSE(world.Active("EventPreview/Play"));
  EXPECT_EQ(preview.currentPage, 1);
  Play("EventPreview");
  EXPECT_EQ(world.Addressables()._sceneName, "");
  EXPECT_EQ(world.Loader().currentSceneName, "BreadScene");
  // The "2021" part of the link has become "2022-1" on its way to the loader; the rest is
  // unchanged.
  EXPECT_EQ(world.Loader().androidBandleURL, "http://127.0.0.1:9/2022-1/bread");
}

TEST(PreviewFromTheShelf, AMasterclassOpensItsEventPreviewWhetherActiveOrNotEvenWithAKey) {
  for (bool active : {true, false}) {
    SCOPED_TRACE(active);
    // A fresh world for each round keeps the first round's loader state out of the second.
    MenuWorld world;
    Entry entry = Entries(active ? "m*" : "m?*")[0];
    entry.preview = "Clay";
    entry.key = "ClayKey";
    // This kind sends the tap to the event window, whose board holds "Clay". The key set above
    // stays unused, and the loader gets "mScene", made from the entry's name.
    entry.kind = 3;
    world.Open({entry});
    world.Tap(true, 0);
    ASSERT_TRUE(world.Active("EventPreview"));
    EXPECT_FALSE(world.Active("Preview"));
    world.Object("EventPreview/Play").GetComponent<Button>()->OnTap();
    EXPECT_EQ(world.Addressables()._sceneName, "");
    EXPECT_EQ(world.Loader().currentSceneName, "mScene");
  }
}

TEST(PreviewFromTheShelf, AGameThatIsNotActiveIsPreviewedWithoutAPlayButton) {
  MenuWorld world;
  // No kind is set here, so the tap leads to the ordinary window, unlike the masterclass above.
  Entry entry = Entries("g?*")[0];
  entry.preview = "Repka";
  world.Open({entry});
  world.Tap(true, 0);
  EXPECT_EQ(world.Showing(false), "Repka:1");
  EXPECT_FALSE(world.Active("Preview/Play"));
}

}  // namespace
}  // namespace tales::testing
