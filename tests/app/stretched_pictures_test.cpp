/*
 * Runs the validate command in-process on small content folders and reads what it prints, to pin
 * down when a sprite's picture earns the warning that it will look blurred. The warning depends on
 * the picture's pixels against the size it is drawn at, and it never turns a passing folder into a
 * failing one.
 */
#include "app/stretched_pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/validate_tool.h"
#include "support/picture.h"
#include "support/temp_dir.h"

namespace tales::app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::Pixel;
using testing::TempDir;
using testing::WriteFile;
using testing::WritePicture;

// Sprites of 2 x 2 units are drawn at 144 x 144 pixels on the design screen.
TEST(StretchedPictures, ValidateWarnsOfEachPngDrawnLargerThanItIsAndStillPasses) {
  TempDir dir;
  std::filesystem::create_directories(dir / "art");
  WritePicture(dir / "art/small.png", 4, 4, Pixel{255, 0, 0});
  // Wide enough at 200 pixels but too low at 100 against 144: one short side is enough for the
  // warning.
  WritePicture(dir / "art/flat.png", 200, 100, Pixel{0, 255, 0});
  // Exactly the drawn size, the limit at which no warning is due.
  WritePicture(dir / "art/sharp.png", 144, 144, Pixel{0, 0, 255});
  WriteFile(dir / "art/sky.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" )"
            R"(height="4" fill="#0000ff"/></svg>)");
  // The sky and the box are drawn at 9 x 72 = 648 pixels, yet neither has pixels to stretch: one
  // is a vector drawing, the other a plain shape.
  WriteFile(dir / "Shelf.json", R"({"sprites": {
      "small": {"file": "art/small.png", "size": [2, 2]},
      "flat": {"file": "art/flat.png", "size": [2, 2]},
      "sharp": {"file": "art/sharp.png", "size": [2, 2]},
      "sky": {"file": "art/sky.svg", "size": [9, 9]},
      "box": {"shape": "rectangle", "size": [9, 9]}}})");
  std::ostringstream out, err;
  EXPECT_EQ(RunValidate({dir.path().string()}, out, err), 0) << out.str() << err.str();
  std::string shelf = (dir / "Shelf.json").string();
  EXPECT_THAT(out.str(), HasSubstr("warning: " + shelf +
                                   ": sprite 'small': small.png has 4x4 pixels but is "
                                   "drawn at 144x144 on the design screen, so it looks "
                                   "blurred\n"));
  EXPECT_THAT(out.str(), HasSubstr("warning: " + shelf +
                                   ": sprite 'flat': flat.png has 200x100 "
                                   "pixels but is drawn at 144x144"));
  EXPECT_THAT(out.str(), Not(HasSubstr("'sharp'")));
  EXPECT_THAT(out.str(), Not(HasSubstr("'sky'")));
  EXPECT_THAT(out.str(), Not(HasSubstr("'box'")));
  // Warnings belong to the ordinary output, so the error stream stays empty.
  EXPECT_EQ(err.str(), "");
}

TEST(StretchedPictures, AMissingPictureIsAProblemOfItsOwnAndNoWarning) {
  TempDir dir;
  WriteFile(dir / "Menu.json", R"({"sprites": {"gone": {"file": "gone.png", "size": [2, 2]}}})");
  std::ostringstream out, err;
  // The result is not looked at, as only the absence of the warning matters here.
  RunValidate({dir.path().string()}, out, err);
  EXPECT_THAT(out.str(), Not(HasSubstr("blurred")));
}

}  // namespace
}  // namespace tales::app
