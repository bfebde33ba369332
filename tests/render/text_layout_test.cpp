/*
 * Checks how FitText places a text in a box: it wraps where allowed, shrinks the letters when that
 * isn't enough, and reports through fits whether the result stays inside. A table covers the usual
 * cases, and further tests cover a word broken inside, the smallest size allowed and the scale.
 * The layouts are measured with real fonts, so most shrunken sizes are given as ranges.
 */
#include "render/text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "render/fonts.h"

namespace tales::render {
namespace {

// The lower limits are the smallest sizes allowed: 24 for an asked 40 and 18 for 30. An upper
// limit of 39 or 29 demands that the text did shrink.
TEST(TextLayout, TextsWrapAtSpacesThenShrinkUntilTheyFitOrSaySoAtTheirSmallest) {
  const struct {
    const char* name;
    const char* text;
    float size, width, height;
    bool wrap;
    int lines;             // 0: any number above one
    int sizeFrom, sizeTo;  // the fitted size, pixels
    bool fits;
  } cases[] = {
      {"a short text keeps its size", "Кот", 30, 400, 100, true, 1, 30, 30, true},
      {"a long text wraps at its size", "Жили-были дед да баба", 30, 200, 300, true, 0, 30, 30,
       true},
      {"written lines stay", "Лепим\nиз глины", 30, 400, 300, true, 2, 30, 30, true},
      {"a long word shrinks", "Пребольшущий", 40, 200, 100, true, 1, 24, 39, true},
      {"without wrapping a line shrinks", "Жили-были дед да баба", 30, 300, 300, false, 1, 18, 29,
       true},
      {"too many lines shrink", "Раз\nДва\nТри\nЧетыре", 40, 300, 160, true, 4, 24, 39, true},
      {"a word that cannot fit says so", "Превеликолепнейший", 40, 90, 60, true, 0, 24, 24, false},
      {"a height that cannot fit says so", "Раз\nДва\nТри", 40, 300, 40, true, 3, 24, 24, false},
  };
  Fonts fonts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayout layout = FitText(
        fonts, c.text,
        {.size = c.size, .scale = 1, .boxWidth = c.width, .boxHeight = c.height, .wrap = c.wrap});
    if (c.lines > 0)
      EXPECT_EQ(layout.lines.size(), static_cast<std::size_t>(c.lines));
    else
      EXPECT_GT(layout.lines.size(), 1u);
    EXPECT_GE(layout.pixelSize, c.sizeFrom);
    EXPECT_LE(layout.pixelSize, c.sizeTo);
    EXPECT_EQ(layout.fits, c.fits);
    // A layout that doesn't fit may exceed the box, so its measures are compared only when it
    // fits.
    if (c.fits) {
      EXPECT_LE(layout.width, c.width);
      EXPECT_LE(layout.height, c.height);
    }
  }
}

TEST(TextLayout, AWordThatCannotFitIsBrokenInsideToKeepItsWidth) {
  Fonts fonts;
  TextLayout layout = FitText(fonts, "Превеликолепнейший",
                              {.size = 40, .scale = 1, .boxWidth = 90, .boxHeight = 400});
  // Breaking the word keeps the width, yet fits stays false, so a width within the box doesn't by
  // itself mean success.
  EXPECT_FALSE(layout.fits);
  EXPECT_LE(layout.width, 90);
  // Joining the lines without a separator shows that the break neither loses a letter nor adds a
  // hyphen.
  std::string joined;
  for (const std::string& line : layout.lines)
    joined += line;
  EXPECT_EQ(joined, "Превеликолепнейший");
}

// The share is 0.6 and the floor 14: 40 gives 24, while 18 would give 10.8 and is raised to 14. A
// size already below the floor is kept, so 10 stays 10 and is never enlarged.
TEST(TextLayout, TheSmallestSizeIsAShareOfTheAskedOneAboveAReadableFloor) {
  EXPECT_FLOAT_EQ(SmallestTextSize(40), 24);
  EXPECT_FLOAT_EQ(SmallestTextSize(18), 14);
  EXPECT_FLOAT_EQ(SmallestTextSize(10), 10);
}

TEST(TextLayout, SizesFollowTheScale) {
  Fonts fonts;
  TextLayout design =
      FitText(fonts, "Колобок", {.size = 30, .scale = 1, .boxWidth = 400, .boxHeight = 100});
  // The box is given in scaled pixels while size is not: 400x100 grows to 600x150 by hand, and 30
  // becomes 45 through scale.
  TextLayout large =
      FitText(fonts, "Колобок", {.size = 30, .scale = 1.5f, .boxWidth = 600, .boxHeight = 150});
  EXPECT_EQ(design.pixelSize, 30);
  EXPECT_EQ(large.pixelSize, 45);
}

}  // namespace
}  // namespace tales::render
