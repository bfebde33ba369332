/*
 * Runs the shot and headless commands in process on a tiny content folder, then loads the pictures
 * they wrote and compares single pixels. The fixture's scene has a white background and a red box
 * in the middle, which a script can turn blue, so the colour at the centre tells whether a picture
 * was taken before or after a step. The failing runs are told apart by status, 2 for a request
 * refused up front and 1 for one that fails later, and by their messages.
 */
#include "app/shot_tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/engine_types.h"
#include "app/headless.h"
#include "engine/type_registry.h"
#include "support/picture.h"
#include "support/temp_dir.h"
#include "ui/widgets.h"

namespace tales::app {
namespace {

using tales::testing::LoadPicture;
using tales::testing::Pixel;
using tales::testing::ReadFile;
using tales::testing::TempDir;
using tales::testing::WriteFile;
using ::testing::HasSubstr;

constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kBlue{0, 0, 255};
constexpr Pixel kBlack{0, 0, 0};

// An image with a method that scripts can call. Describe makes Paint known by name, which is how
// the line "call Box Paint" reaches it.
class Painter : public Image {
 public:
  static void Describe(TypeBuilder<Painter>& type) {
    type.Base<Image>().Method("Paint", &Painter::Paint);
  }
  // Colour parts run from 0 to 1 here, so this opaque blue is read back from the picture as kBlue,
  // 0, 0, 255.
  void Paint() { color = {0, 0, 1, 1}; }
};

class Pictures : public ::testing::Test {
 protected:
  // Runs anew for each test while the registry is global, so both registrations must bear being
  // repeated in one process.
  Pictures() {
    RegisterEngineTypes();
    TypeRegistry::Global().Register<Painter>("ShotTestPainter");
    WriteFile(content / "settings.json", R"({"firstScene": "Start"})");
    WriteFile(content / "scenes/Scenes/Start.json", R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": "#ffffff"}]},
      {"name": "Box", "components": [
        {"type": "ShotTestPainter", "size": [2, 2], "color": "#ff0000"}]}]})");
  }

  // Completes a command line with the fixture's folders. An empty script adds no --script option
  // at all, so it does not stand for a script without lines.
  std::vector<std::string> With(std::vector<std::string> words, const std::string& script) {
    if (!script.empty()) {
      WriteFile(dir / "script.txt", script);
      words.insert(words.end(), {"--script", (dir / "script.txt").string()});
    }
    words.insert(words.end(),
                 {"--content", content.string(), "--data-dir", (dir / "data").string()});
    // Both streams are emptied before each run, so the messages checked afterwards belong to that
    // run alone.
    out.str("");
    err.str("");
    return words;
  }
  int Shot(std::vector<std::string> words, const std::string& script = "") {
    return RunShot(With(std::move(words), script), out, err);
  }
  int Headless(std::vector<std::string> words, const std::string& script) {
    return RunHeadless(With(std::move(words), script), out, err);
  }

  TempDir dir;
  // Initialised from `dir`, which therefore has to be declared before it.
  std::filesystem::path content = dir / "content";
  std::ostringstream out, err;
};

TEST_F(Pictures, AShotIsDrawnAfterTheFramesAndTheScript) {
  auto file = (dir / "menu.png").string();
  // The box turns blue only in the last line of the script, so a blue centre proves the picture
  // waited for the script to end.
  ASSERT_EQ(Shot({"--out", file, "--frames", "3", "--size", "640x480"}, "wait 2\ncall Box Paint\n"),
            0)
      << err.str();
  auto picture = LoadPicture(file);
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  // A 16:9 view that is 640 wide is 640 * 9 / 16 = 360 high, which leaves 120 of the 480 rows, 60
  // above and 60 below. Row 20 lies in the upper bar.
  EXPECT_EQ(picture.At(320, 20), kBlack);  // the design area is 360 high, between bars
  EXPECT_EQ(picture.At(320, 240), kBlue);

  // Without a size, the picture has the design resolution of the settings.
  WriteFile(content / "settings.json",
            R"({"firstScene": "Start", "designResolution": [800, 450]})");
  ASSERT_EQ(Shot({"--out", file}), 0) << err.str();
  picture = LoadPicture(file);
  EXPECT_EQ(picture.width, 800);
  EXPECT_EQ(picture.height, 450);
  // Red again: the run loads the scene afresh, and no script has painted the box.
  EXPECT_EQ(picture.At(400, 225), kRed);
}

TEST_F(Pictures, AShotShowsTheSvgDrawingsAScenesSpritesName) {
  // A sun of the scene's own over a ladybug of the clip art, each in its own box.
  WriteFile(content / "scenes/Scenes/art/sun.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
                 <circle cx="5" cy="5" r="5" fill="#ff0000"/></svg>)");
  // The two units of each box come out as 144 pixels, 72 to a unit. Position -4 puts the sun's
  // centre at 640 - 4 * 72 = 352, and 4 puts the bug's at 928.
  WriteFile(content / "scenes/Scenes/Start.json", R"({"sprites": {
      "sun": {"file": "art/sun.svg", "size": [2, 2]},
      "bug": {"drawing": "animals/bugs/ladybug_01.svg", "size": [2, 2]}},
    "objects": [
      {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": "#ffffff"}]},
      {"name": "Sun", "position": [-4, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "sun"}]},
      {"name": "Bug", "position": [4, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "bug"}]}]})");
  auto file = (dir / "drawn.png").string();
  ASSERT_EQ(Shot({"--out", file}), 0) << err.str();
  auto picture = LoadPicture(file);
  // The sun's box spans 280..424 across and 288..432 down: a disc, white in its corners.
  EXPECT_EQ(picture.At(352, 360), kRed);
  // Four rows below the top edge of the box, where the disc must already be red; this fails if the
  // drawing is scaled too small.
  EXPECT_EQ(picture.At(352, 292), kRed);
  EXPECT_EQ(picture.At(284, 292), (Pixel{255, 255, 255}));
  // The bug paints part of its box (856..1000 across) and nothing beside it.
  int inked = 0, outside = 0;
  // The scan goes 16 columns and 8 rows beyond the box on each side, so paint that spills over its
  // edge is counted.
  for (int y = 280; y < 440; ++y)
    for (int x = 840; x < 1016; ++x) {
      bool white = picture.At(x, y) == Pixel{255, 255, 255};
      bool inBox = x >= 856 && x < 1000 && y >= 288 && y < 432;
      if (!white) ++(inBox ? inked : outside);
    }
  // At least a third of the 20736 pixels in the box must be painted, which rules out a bare
  // outline or a stray mark.
  EXPECT_GT(inked, 144 * 144 / 3);
  EXPECT_EQ(outside, 0);
}

TEST_F(Pictures, ScriptShotsAreTakenAtTheirStep) {
  // The second name has a dot in it, to show that .png is added to the whole name and does not
  // replace what follows the dot.
  const std::string script = "shot before\ncall Box Paint\nwait 1\nshot after.1\n";
  auto folder = dir / "tour";
  ASSERT_EQ(Headless({"--headless", "--frames", "3", "--screenshot-dir", folder.string()}, script),
            0)
      << err.str();
  EXPECT_EQ(LoadPicture(folder / "before.png").At(640, 360), kRed);
  auto after = LoadPicture(folder / "after.1.png");
  EXPECT_EQ(after.At(640, 360), kBlue);
  EXPECT_EQ(after.width, 1280);

  // Without a folder the same script is refused before it runs.
  std::filesystem::remove_all(folder);
  // What the first run made is cleared away, so that the absence of both folders at the end shows
  // the refused run created neither.
  std::filesystem::remove_all(dir / "data");
  ASSERT_EQ(Headless({"--headless", "--frames", "3"}, script), 2);
  EXPECT_THAT(err.str(), HasSubstr("script.txt:1: shot needs --screenshot-dir DIR\n"));
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

TEST_F(Pictures, ShotNamesArePlainFileNames) {
  // Names that would leave the folder, hide the file or hold a separator of either kind, and a
  // lone tilde.
  for (const char* line : {"shot ../up", "shot .hidden", "shot a/b", "shot a\\b", "shot ~"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Headless({"--headless", "--screenshot-dir", (dir / "pics").string()}, line), 1);
    EXPECT_THAT(err.str(), HasSubstr("script.txt:1: shot: the name must be"));
  }
  // Without a name the line cannot be read as a command at all, hence another message than for a
  // bad name.
  EXPECT_EQ(Headless({"--headless"}, "shot\n"), 1);
  EXPECT_THAT(err.str(), HasSubstr("script.txt:1: cannot read \"shot\""));
  // This is where "../up" would have landed, seen from the pics folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "up.png"));
}

TEST_F(Pictures, BadRequestsAreClearFailures) {
  // The size must match as a whole: a zero width, a missing height and text after the height are
  // all refused. A missing scene is noticed only once the content is read, so it gives 1 instead
  // of 2.
  const struct {
    std::vector<std::string> words;
    int status;
    const char* message;
  } cases[] = {
      {{}, 2, "tales shot: --out FILE.png is needed"},
      {{"--out", "x.png", "--size", "0x10"}, 2, "--size needs WIDTHxHEIGHT"},
      {{"--out", "x.png", "--size", "640"}, 2, "--size needs WIDTHxHEIGHT"},
      {{"--out", "x.png", "--size", "640x480px"}, 2, "--size needs WIDTHxHEIGHT"},
      {{"--out", "x.png", "stray"}, 2, "unexpected stray"},
      {{"--out", "x.png", "--scene", "Missing"}, 1, "no scene named Missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Shot(c.words), c.status);
    EXPECT_THAT(err.str(), HasSubstr(c.message));
  }
  auto nowhere = dir / "no" / "folder" / "x.png";
  EXPECT_EQ(Shot({"--out", nowhere.string()}), 1);
  // A picture that cannot be written is reported on `out`, while the messages checked above come
  // from `err`.
  EXPECT_THAT(out.str(), HasSubstr("Cannot write the picture " + nowhere.string()));
}

TEST_F(Pictures, APictureReplacesOnlyAPictureOfOurOwn) {
  auto notes = dir / "notes.png";
  auto photo = dir / "photo.png";
  WriteFile(notes, "hi");
  // Starts with the eight signature bytes of a PNG, so the signature alone must not be enough for
  // a file to be replaced.
  WriteFile(photo, std::string("\x89PNG\r\n\x1a\n", 8) + "a picture from elsewhere");
  for (const auto& file : {notes, photo}) {
    SCOPED_TRACE(file.string());
    auto before = ReadFile(file);
    EXPECT_EQ(Shot({"--out", file.string()}), 1);
    EXPECT_THAT(out.str(), HasSubstr("Cannot write the picture " + file.string() +
                                     ": a file of another kind is there, and it is kept"));
    EXPECT_EQ(ReadFile(file), before);
  }
  auto tour = dir / "tour";
  WriteFile(tour / "menu.png", "hi");
  // Shots taken by a script keep to the same rule, and one that is refused makes the whole run
  // fail.
  EXPECT_EQ(Headless({"--headless", "--screenshot-dir", tour.string()}, "shot menu\n"), 1);
  EXPECT_EQ(ReadFile(tour / "menu.png"), "hi");
}

}  // namespace
}  // namespace tales::app
