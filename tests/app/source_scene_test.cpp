// `--scene` opens a scene of the content folder's books, bundles and packages straight from its
// source folder, with the pictures of that folder, as an author runs a book while making it.

#include <gmock/gmock.h>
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
using ::testing::HasSubstr;

// Compared for exact equality with pixels of the drawn screen, so the tests probe only points well
// inside a flat area, away from blended edges.
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kWhite{255, 255, 255};

// A white scene with a red picture of its own folder in the middle.
std::string PictureScene() {
  // The red picture stays in the middle because its object has no position. At 72 pixels a unit on
  // a 1280x720 screen its 4 units make 288 pixels, so it covers x 496 to 784 and y 216 to 504.
  return R"({"sprites": {"red": {"file": "art/red.png"}},
    "objects": [
      {"name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#ffffff"}]},
      {"name": "Red", "components": [{"type": "Image", "sprite": "red", "size": [4, 4]}]}]})";
}

// Each test gets a content folder and a data folder of its own, so a book written by one cannot
// give another a second scene of the same name.
class SourceSceneTest : public ::testing::Test {
 protected:
  SourceSceneTest() {
    WriteFile(content / "settings.json", R"({"firstScene": "Start"})");
    WriteFile(content / "scenes/Start.json", R"({"objects": []})");
  }

  // Puts the program in front of the words and the two folder options behind them, so a test names
  // just the command and its own options. The words come by value because they are changed here.
  ProgramResult Tales(std::vector<std::string> words) {
    words.insert(words.begin(), TALES_BINARY);
    words.insert(words.end(),
                 {"--content", content.string(), "--data-dir", (dir / "data").string()});
    return RunProgram(words);
  }

  TempDir dir;
  // Built from `dir`, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  fs::path content = dir / "content";
};

TEST_F(SourceSceneTest, BooksBundlesAndPackagesOpenFromTheirFolders) {
  // `path` is the scene's full name as the dump prints it. Owl in Woods shows that a scene need
  // not be called after its folder.
  const struct {
    const char* folder;
    const char* scene;
    const char* path;
  } cases[] = {
      {"books/Fox", "Fox", "Books/Fox/Fox"},
      {"bundles/Woods", "Owl", "Bundles/Woods/Owl"},
      {"packages/Pond", "Frog", "Packages/Pond/Frog"},
  };
  // All three folders are filled before the first run, so each run has to find its scene by name
  // among the others.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    WriteFile(content / c.folder / (std::string(c.scene) + ".json"), PictureScene());
    fs::create_directories(content / c.folder / "art");
    WritePicture(content / c.folder / "art/red.png", 8, 8, kRed);
  }
  // A bundle's list of named assets is no scene.
  WriteFile(content / "bundles/Woods/bundle.json", R"({"assets": {}})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    const ProgramResult run =
        Tales({"run", "--headless", "--frames", "2", "--scene", c.scene, "--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The closing bracket and line end are part of the match, so a longer path that merely begins
    // the same way fails.
    EXPECT_THAT(run.out, HasSubstr("scene " + std::string(c.scene) + " (" + c.path + ")\n"));
    EXPECT_THAT(run.out, HasSubstr("  Red  image red\n"));

    // Every case writes a picture of its own, so one left by the case before cannot pass for this
    // one's.
    const fs::path picture = dir / (std::string(c.scene) + ".png");
    const ProgramResult shot = Tales({"shot", "--scene", c.scene, "--out", picture.string()});
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    const Picture drawn = LoadPicture(picture);
    EXPECT_EQ(drawn.At(640, 360), kRed);
    // This corner is far outside the red square, so it shows the camera's background.
    EXPECT_EQ(drawn.At(20, 20), kWhite);
  }
  const ProgramResult bundleList =
      Tales({"run", "--headless", "--frames", "1", "--scene", "bundle"});
  EXPECT_EQ(bundleList.exitCode, 1);
  EXPECT_THAT(bundleList.err, HasSubstr("no scene named bundle"));
}

TEST_F(SourceSceneTest, TheBuildsOwnSceneComesFirstAndATwiceUsedNameIsAFailure) {
  // The book's scene is complete with its picture, so a run that wrongly chose it could still exit
  // with 0. The path in the dump, Start and not Books/Start/Start, tells the two apart.
  WriteFile(content / "books/Start/Start.json", PictureScene());
  fs::create_directories(content / "books/Start/art");
  WritePicture(content / "books/Start/art/red.png", 8, 8, kRed);
  const ProgramResult own =
      Tales({"run", "--headless", "--frames", "1", "--scene", "Start", "--dump"});
  ASSERT_EQ(own.exitCode, 0) << own.err;
  EXPECT_THAT(own.out, HasSubstr("scene Start (Start)\n"));

  // No scene in the scenes folder is called Fox, so nothing takes precedence between the book and
  // the package.
  WriteFile(content / "books/Fox/Fox.json", PictureScene());
  WriteFile(content / "packages/Fox/Fox.json", PictureScene());
  const ProgramResult twice = Tales({"run", "--headless", "--frames", "1", "--scene", "Fox"});
  EXPECT_EQ(twice.exitCode, 1);
  EXPECT_THAT(twice.err, HasSubstr("two scenes are named Fox"));
}

TEST_F(SourceSceneTest, AHostileDrawingIsRefusedNamingItsFileAndTheOthersShow) {
  // 752 bytes that librsvg would spend many seconds laying out: one entity of 300 letters
  // written a hundred times.
  std::string words;
  // Expanded, this is 100 x 300 = 30000 letters, well past the 4000 that the expected message
  // gives as the limit.
  for (int i = 0; i < 100; ++i)
    words += "&e;";
  WriteFile(content / "books/Fox/art/words.svg",
            R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY e ")" + std::string(300, 'A') +
                R"(">]><svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)" +
                R"(<text y="20">)" + words + "</text></svg>");
  WriteFile(content / "books/Fox/art/red.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
            R"(<rect width="10" height="10" fill="#ff0000"/></svg>)");
  // The refused picture would cover x from -7 to -3 units and the red one from -2 to 2. They do
  // not overlap, so the middle pixel depends on the red one alone.
  WriteFile(content / "books/Fox/Fox.json", R"({"sprites": {
      "red": {"file": "art/red.svg"}, "words": {"file": "art/words.svg"}},
    "objects": [
      {"name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#ffffff"}]},
      {"name": "Words", "components": [{"type": "Image", "sprite": "words", "size": [4, 4]}],
       "position": [-5, 0]},
      {"name": "Red", "components": [{"type": "Image", "sprite": "red", "size": [4, 4]}]}]})");
  const fs::path picture = dir / "fox.png";
  const ProgramResult shot = Tales({"shot", "--scene", "Fox", "--out", picture.string()});
  // A refused picture does not fail the shot: the exit code stays 0 and the complaint goes to the
  // standard output.
  ASSERT_EQ(shot.exitCode, 0) << shot.err;
  EXPECT_THAT(shot.out, HasSubstr("Cannot draw the image " +
                                  (content / "books/Fox/art/words.svg").string() +
                                  ": has more than 4000 letters of text"));
  const Picture drawn = LoadPicture(picture);
  EXPECT_EQ(drawn.At(640, 360), kRed);
}

}  // namespace
}  // namespace tales::testing
