// Pictures of the demo menu as `tales shot` draws them, kept in the build folder for a person to
// look at: the menu in both languages, a preview and the loading window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/picture.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kBuild = fs::path(TALES_BINARY).parent_path().parent_path();
const fs::path kPictures = kBuild / "test-pictures" / "catalogue";

// Runs the demo from a fresh data folder with the script and returns the shot's file.
fs::path Shoot(const std::string& name, const std::string& script) {
  TempDir dir;
  WriteFile(dir / "script.txt", script);
  fs::create_directories(kPictures);
  const fs::path out = kPictures / (name + ".png");
  ProgramResult result =
      RunProgram({TALES_BINARY, "shot", "--frames", "5", "--script", (dir / "script.txt").string(),
                  "--data-dir", (dir / "data").string(), "--serve-content",
                  (kBuild / "demo-content").string(), "--out", out.string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return out;
}

constexpr const char* kAccept = "await PolicyWindow/AcceptButton\ntap PolicyWindow/AcceptButton\n";

// How many pixels of the area differ between the two pictures.
int Differing(const Picture& a, const Picture& b, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (!Near(a.At(x, y), b.At(x, y), 8)) ++count;
  return count;
}

TEST(MenuPictures, TheMenuReadsInRussianAndInEnglishWhereItsTextsAre) {
  const Picture ru =
      LoadPicture(Shoot("menu-ru", std::string(kAccept) + "tap LangRu\nawait MyBooks/0\nwait 2\n"));
  const Picture en =
      LoadPicture(Shoot("menu-en", std::string(kAccept) + "tap LangEn\nawait MyBooks/0\nwait 2\n"));
  ASSERT_EQ(ru.width, 1280);
  ASSERT_EQ(ru.height, 720);
  ASSERT_EQ(en.width, 1280);
  ASSERT_EQ(en.height, 720);
  // The title in the header and the covers of the first shelf change; the arrows do not.
  EXPECT_GT(Differing(ru, en, 300, 10, 980, 85), 500);
  EXPECT_GT(Differing(ru, en, 100, 170, 1180, 350), 500);
  EXPECT_EQ(Differing(ru, en, 20, 230, 90, 300), 0);
}

TEST(MenuPictures, APreviewAndTheLoadingWindow) {
  const Picture preview = LoadPicture(
      Shoot("preview", std::string(kAccept) + "tap MyBooks/1\nwait 1\ntap PreviewWindow/Next\n"));
  EXPECT_EQ(preview.width, 1280);
  // The window's cream panel covers the middle of the screen.
  EXPECT_TRUE(Near(preview.At(640, 40), {0xff, 0xf8, 0xe8}, 8));

  const Picture loading = LoadPicture(
      Shoot("loading", std::string(kAccept) + "tap MyBooks/1\nwait 1\ntap PreviewWindow/Play\n"
                                              "await AddressablesManager/Window\n"));
  EXPECT_EQ(loading.height, 720);
  EXPECT_FALSE(Near(loading.At(640, 40), {0xff, 0xf8, 0xe8}, 8));
}

}  // namespace
}  // namespace tales::testing
