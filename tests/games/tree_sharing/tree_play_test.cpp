// The fir tree book packed and served, played as a child plays it: toys dragged from the box onto
// the tree (one of them on and off again), Done, and the picture shared twice; then the snowman's
// page and its picture. The shared pictures are read back as PNG files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/log.h"
#include "engine/share_sheet.h"
#include "games/tree_sharing/screen_share.h"
#include "services/folders.h"
#include "services/settings.h"
#include "shell/share_window.h"
#include "support/object_path.h"
#include "support/packed_book.h"
#include "support/picture.h"
#include "support/screen_drag.h"
#include "support/screen_tap.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;

constexpr Pixel kCross{0xa3, 0x44, 0x41};  // the exit button's fill
constexpr Pixel kPause{0x3c, 0x66, 0x8d};
// Inside the two round buttons of ExitBtn, beside their signs.
constexpr Vec2 kCrossAt{8.4f, 4.3f};
constexpr Vec2 kPauseAt{-7.8f, 4.3f};
constexpr Pixel kShareFill{0x2a, 0x5d, 0xb0};

// Where a world point lands in a 1280x720 picture of the design screen.
Pixel PixelAtWorld(const Picture& picture, Vec2 world) {
  return picture.At(static_cast<int>(640 + world.x * 72), static_cast<int>(360 - world.y * 72));
}

// Pixels of the words to the child (white on the night sky) along its two lines.
int WhitePixelsAlong(const Picture& picture, Vec2 middle, float halfWidth) {
  int white = 0;
  for (float y : {middle.y - 0.31f, middle.y + 0.31f})
    for (float x = middle.x - halfWidth; x < middle.x + halfWidth; x += 1.0f / 72)
      white += Near(PixelAtWorld(picture, {x, y}), {0xff, 0xff, 0xff}, 40) ? 1 : 0;
  return white;
}

bool Greenish(Pixel p) {
  return p.g > p.r + 30 && p.g > p.b + 10;
}

Vec2 At(const Engine& engine, const std::string& path) {
  return ObjectAt(engine, path).WorldPosition().xy();
}

void Drag(PackedBook& book, const std::string& toy, Vec2 to) {
  DragWorldPoints(book.engine(), At(book.engine(), "TreePage/Toys/" + toy), to);
  book.Seconds(0.1);
}

std::string ShareLine(const fs::path& file) {
  return DescribeShareRequest(
      {.files = {file}, .subject = kGreeting, .text = "https://example.org/tales/store"});
}

TEST(TreePlay, ToysOnTheTreeDoneAndTheTreeSharedAsAPictureOfTheScreen) {
  PackedBook book("books/Games-Tree");
  book.OpenByKey("Games-Tree", "Intro/Play");
  Engine& engine = book.engine();
  book.Seconds(0.5);
  book.Picture("tree-1-start");
  TapWhere(engine, "Intro/Play");
  book.Seconds(0.3);
  ASSERT_FALSE(book.Shows("Intro"));

  Drag(book, "RedBall", {-3.3f, 0.0f});
  Drag(book, "BlueBall", {-1.6f, -1.3f});
  Drag(book, "Star", {-2.4f, 2.3f});
  Drag(book, "Bells", {-2.9f, -1.9f});
  Drag(book, "GoldBall", {-1.9f, 1.0f});
  book.Picture("tree-2-decorating");
  Drag(book, "GoldBall", {2.2f, -3.6f});  // and off the tree again, onto the snow
  EXPECT_EQ(ObjectAt(engine, "TreePage/Pine").GetComponent("Pine")->DumpState(),
            "on the tree: RedBall BlueBall Star Bells");

  TapWhere(engine, "ExitBtn/TreeControls/Done");
  book.Seconds(0.5);
  for (const char* shown : {"RedBall", "BlueBall", "Star", "Bells"})
    EXPECT_TRUE(book.Shows(std::string("TreePage/Toys/") + shown)) << shown;
  for (const char* hidden : {"GoldBall", "VioletBall"})
    EXPECT_FALSE(book.Shows(std::string("TreePage/Toys/") + hidden)) << hidden;
  EXPECT_FALSE(book.Shows("TreePage/ToyBox"));
  ASSERT_TRUE(book.Shows("ExitBtn/TreeControls/Share"));
  book.Picture("tree-3-done");

  const fs::path cache = engine.Service<Folders>().cache;
  const fs::path file = cache / "pine-tree.png";
  LogCapture log;
  TapWhere(engine, "ExitBtn/TreeControls/Share");
  book.Seconds(0.2);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_TRUE(log.Contains(ShareLine(file)));
  EXPECT_TRUE(book.Shows("ExitBtn"));

  const Picture shared = LoadPicture(file);
  ASSERT_EQ(shared.width, 1280);
  ASSERT_EQ(shared.height, 720);
  EXPECT_TRUE(Greenish(PixelAtWorld(shared, {-2.4f, -2.6f}))) << "the tree's lower branches";
  EXPECT_TRUE(Greenish(PixelAtWorld(shared, {-0.9f, -1.7f}))) << "the tree's side";
  EXPECT_FALSE(Near(PixelAtWorld(shared, kCrossAt), kCross, 30)) << "no exit button";
  EXPECT_FALSE(Near(PixelAtWorld(shared, kPauseAt), kPause, 30)) << "no pause button";
  // The screen right after shows both again, and the page's own buttons and words, which the
  // picture leaves out: it holds the tree and its toys.
  book.Picture("tree-4-shared");
  const Picture after = LoadPicture(fs::path(TALES_BINARY).parent_path().parent_path() /
                                    "test-pictures" / "games" / "tree-4-shared.png");
  EXPECT_TRUE(Near(PixelAtWorld(after, kCrossAt), kCross, 30));
  const Vec2 share = At(engine, "ExitBtn/TreeControls/Share") + Vec2{1.6f, 0.3f};
  EXPECT_TRUE(Near(PixelAtWorld(after, share), kShareFill, 30));
  EXPECT_FALSE(Near(PixelAtWorld(shared, share), kShareFill, 30)) << "no share button";
  const Vec2 praise = At(engine, "ExitBtn/TreeControls/Praise");
  EXPECT_GT(WhitePixelsAlong(after, praise, 4), 10);
  EXPECT_EQ(WhitePixelsAlong(shared, praise, 4), 0) << "no words to the child";

  // A second share writes over the same file and opens the sheet again.
  TapWhere(engine, "ExitBtn/TreeControls/Share");
  book.Seconds(0.2);
  const ShareSheet& sheet = engine.Service<ShareSheet>();
  ASSERT_EQ(sheet.opened().size(), 2u);
  EXPECT_EQ(sheet.opened()[1].files, std::vector<fs::path>{file});
  int pictures = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(cache))
    pictures += entry.path().extension() == ".png";
  EXPECT_EQ(pictures, 1);

  // What the desktop shows for the request, over the game.
  OpenShareWindow(engine, sheet.opened().back(),
                  {.picturesFolder = [&] { return cache / "Pictures"; },
                   .start = [](const std::vector<std::string>&) { return true; }});
  book.Seconds(0.2);
  book.Picture("tree-5-share-window");
  TapWhere(engine, "ShareWindow/Close");
  book.Seconds(0.2);

  TapWhere(engine, "ExitBtn/TreeControls/ToSnowman");
  book.Seconds(0.3);
  ASSERT_TRUE(book.Shows("SnowmanPage/Share"));
  TapWhere(engine, "SnowmanPage/Share");
  book.Seconds(0.2);
  const fs::path snowman = cache / "snowman.png";
  EXPECT_TRUE(log.Contains(ShareLine(snowman)));
  const Picture snowmanPicture = LoadPicture(snowman);
  EXPECT_EQ(snowmanPicture.width, 1280);
  EXPECT_TRUE(Near(PixelAtWorld(snowmanPicture, kCrossAt), kCross, 30))
      << "the snowman's picture keeps the buttons";
  book.Picture("tree-6-snowman");

  TapWhere(engine, "ExitBtn/ControlBar/PauseButton");
  book.Seconds(0.2);
  TapWhere(engine, "ExitBtn/ControlBar/TaleMenu/Block/ToMain");
  EXPECT_TRUE(book.StepUntil([&] { return engine.ActiveScene().name == "MainMenuScene"; }));
}

TEST(TreePlay, APictureThatCannotBeWrittenIsNotSharedAndTheExitButtonComesBack) {
  PackedBook book("books/Games-Tree");
  book.OpenByKey("Games-Tree", "Intro/Play");
  Engine& engine = book.engine();
  TapWhere(engine, "Intro/Play");
  book.Seconds(0.3);
  TapWhere(engine, "ExitBtn/TreeControls/Done");
  book.Seconds(0.3);
  // A folder where the picture would go: the file cannot replace it, and it stays.
  const fs::path file = engine.Service<Folders>().cache / "pine-tree.png";
  fs::create_directories(file / "kept");
  LogCapture log;
  TapWhere(engine, "ExitBtn/TreeControls/Share");
  book.Seconds(0.2);
  EXPECT_TRUE(fs::is_directory(file / "kept"));
  EXPECT_TRUE(engine.Service<ShareSheet>().opened().empty());
  EXPECT_TRUE(book.Shows("ExitBtn"));
  bool said = false;
  for (const std::string& line : log.lines())
    said = said || line.starts_with("The picture " + file.string() + " was not shared: ");
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace tales::testing
