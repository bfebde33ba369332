/*
 * Checks that SVG files become RGBA pixels and PNG bytes of an asked size. The fixture writes two
 * drawings to a temporary folder, and the tests rasterise them into small boxes and probe single
 * pixels whose place follows from the scale and the centring. SvgArea decides what is fitted into
 * the box: the page the file declares, or what the drawing paints. Failures come back as a Result
 * whose error starts with the file's path, so a test checks the Result before it reads pixels.
 */
#include "render/svg_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "render/png_file.h"
#include "support/picture.h"
#include "support/temp_dir.h"

namespace tales::render {
namespace {

using ::testing::HasSubstr;
using testing::LoadPicture;
using testing::Near;
using testing::Pixel;
using testing::TempDir;
using testing::WriteFile;

// A page twice as wide as high: a red square on the left, a blue disc on the right, and a band
// across the bottom that shades from black to white.
constexpr const char* kWide = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"
    viewBox="0 0 200 100">
  <defs><linearGradient id="shade" x1="0" x2="1" y1="0" y2="0">
    <stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#ffffff"/>
  </linearGradient></defs>
  <rect x="0" y="0" width="100" height="80" fill="#ff0000"/>
  <circle cx="150" cy="40" r="40" fill="#0000ff"/>
  <rect x="0" y="80" width="200" height="20" fill="url(#shade)"/>
</svg>)svg";

// A large page with one small green square near its corner, and a shape that shows nothing.
constexpr const char* kSmallOnAPage = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400"
    height="400"><rect x="-50" y="-50" width="500" height="500" fill="#000000" fill-opacity="0"/>
    <rect x="300" y="20" width="40" height="40" fill="#00ff00"/></svg>)";

struct Rgba {
  int r, g, b, a;
};

// Pixels lie row by row, four bytes each, with no padding between rows: in a picture 100 wide,
// (50, 10) starts at byte (10 * 100 + 50) * 4 = 4200. Nothing checks the range, so x and y must
// lie inside the picture.
Rgba At(const RgbaPixels& pixels, int x, int y) {
  const std::uint8_t* p = &pixels.bytes[static_cast<std::size_t>((y * pixels.width + x) * 4)];
  return {p[0], p[1], p[2], p[3]};
}

// The folder is declared before the two paths because their initialisers read it, and members are
// built in the order of declaration. The constructor's body runs after them all, when both paths
// are ready to be written to.
class SvgPicture : public ::testing::Test {
 protected:
  SvgPicture() {
    WriteFile(wide, kWide);
    WriteFile(small, kSmallOnAPage);
  }
  TempDir dir;
  std::filesystem::path wide = dir / "wide.svg";
  std::filesystem::path small = dir / "small.svg";
};

TEST_F(SvgPicture, TheDrawingKeepsItsAspectCentredInItsBox) {
  Result<RgbaPixels> pixels = RasteriseSvg(wide, 100, 100, SvgArea::Page);
  ASSERT_TRUE(pixels) << pixels.error();
  EXPECT_EQ(pixels->width, 100);
  EXPECT_EQ(pixels->height, 100);
  ASSERT_EQ(pixels->bytes.size(), 100u * 100u * 4u);
  // Half as high as wide: rows 25 to 75 hold the drawing, transparent above and below.
  EXPECT_EQ(At(*pixels, 50, 10).a, 0);
  EXPECT_EQ(At(*pixels, 50, 90).a, 0);
  // The 200x100 page is halved and starts at row 25, so (25, 45) shows page point (50, 40) in the
  // square, and (75, 45) shows (150, 40), the middle of the disc.
  Rgba red = At(*pixels, 25, 45), blue = At(*pixels, 75, 45);
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.b, 0);
  EXPECT_EQ(red.a, 255);
  EXPECT_EQ(blue.b, 255);
  EXPECT_EQ(blue.r, 0);
  EXPECT_EQ(At(*pixels, 25, 26).r, 255);  // the square starts where the drawing does
  // The disc is round: as wide as it is high.
  EXPECT_EQ(At(*pixels, 75, 27).b, 255);
  // Page point (186, 40) is 36 from the disc's middle, just inside its radius of 40.
  EXPECT_EQ(At(*pixels, 93, 45).b, 255);
  EXPECT_EQ(At(*pixels, 75, 23).a, 0);
  // The band shades from dark to light.
  Rgba left = At(*pixels, 5, 70), right = At(*pixels, 95, 70);
  // These probes show page columns 10 and 190 of the band, 5% and 95% of the way from black to
  // white, so roughly 13 and 242. The limits leave room for rounding and blending.
  EXPECT_EQ(left.a, 255);
  EXPECT_LT(left.r, 40);
  EXPECT_GT(right.r, 215);
  EXPECT_EQ(right.r, right.g);
}

// On the page the scale is 40 / 400, so the square covers columns 30 to 34 and rows 2 to 6, and
// the middle stays clear. Fitted by ink, the 40x40 square fills the whole box, which holds only if
// the fully transparent rectangle around it doesn't count as ink.
TEST_F(SvgPicture, ClipArtIsFittedByWhatItPaintsNotByItsPage) {
  Result<RgbaPixels> page = RasteriseSvg(small, 40, 40, SvgArea::Page);
  Result<RgbaPixels> ink = RasteriseSvg(small, 40, 40, SvgArea::Ink);
  ASSERT_TRUE(page && ink);
  EXPECT_EQ(At(*page, 20, 20).a, 0);
  EXPECT_EQ(At(*page, 32, 4).g, 255);
  for (auto [x, y] : {std::pair{1, 1}, {20, 20}, {38, 38}}) {
    Rgba inside = At(*ink, x, y);
    EXPECT_EQ(inside.g, 255) << x << "," << y;
    EXPECT_EQ(inside.a, 255) << x << "," << y;
  }
}

// The file gives neither a viewBox nor a height, so even SvgArea::Page has to go by the ink. The
// 20x10 rectangle doubles to 40x20 and lies in rows 10 to 30: red almost to both sides, clear at
// row 5.
TEST_F(SvgPicture, ADrawingWithoutAPageIsFittedByWhatItPaints) {
  WriteFile(dir / "pageless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%">
      <rect x="5" y="5" width="20" height="10" fill="#ff0000"/></svg>)");
  Result<RgbaPixels> pixels = RasteriseSvg(dir / "pageless.svg", 40, 40, SvgArea::Page);
  ASSERT_TRUE(pixels) << pixels.error();
  EXPECT_EQ(At(*pixels, 1, 20).r, 255);
  EXPECT_EQ(At(*pixels, 38, 20).r, 255);
  EXPECT_EQ(At(*pixels, 20, 5).a, 0);
}

TEST_F(SvgPicture, PngBytesAreOursAndTheSameEveryTime) {
  Result<std::string> first = RasteriseSvgToPng(wide, 120, 60, SvgArea::Page);
  Result<std::string> second = RasteriseSvgToPng(wide, 120, 60, SvgArea::Page);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, *second);
  WriteFile(dir / "wide.png", *first);
  EXPECT_TRUE(IsOurPicture(dir / "wide.png"));
  testing::Picture picture = LoadPicture(dir / "wide.png");
  EXPECT_EQ(picture.width, 120);
  EXPECT_EQ(picture.height, 60);
  // At 120x60 the scale is 0.6, so (30, 20) falls in the red square and (90, 24) on the middle of
  // the disc.
  EXPECT_TRUE(Near(picture.At(30, 20), Pixel{255, 0, 0}))
      << ::testing::PrintToString(picture.At(30, 20));
  EXPECT_TRUE(Near(picture.At(90, 24), Pixel{0, 0, 255}));
}

TEST_F(SvgPicture, WhatCannotBeDrawnIsRefusedNamingTheFile) {
  WriteFile(dir / "words.svg", "a fox and a hare");
  // The first 180 characters end inside the gradient's first stop, before any shape or closing
  // tag.
  WriteFile(dir / "cut.svg", std::string(kWide).substr(0, 180));
  WriteFile(dir / "empty.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
  // The message is only a part of the expected error. The size cases use a drawing that is known
  // to be good, so the size alone can be the reason for refusal.
  struct Case {
    std::filesystem::path file;
    int width, height;
    SvgArea area;
    std::string message;
  };
  const Case cases[] = {
      {dir / "none.svg", 10, 10, SvgArea::Page, "no such drawing"},
      {dir / "words.svg", 10, 10, SvgArea::Page, "not a readable SVG drawing"},
      {dir / "cut.svg", 10, 10, SvgArea::Page, "not a readable SVG drawing"},
      {dir / "empty.svg", 10, 10, SvgArea::Ink, "draws nothing"},
      {wide, 0, 10, SvgArea::Page, "cannot be drawn at 0x10 pixels"},
      {wide, 10, kLargestDrawing + 1, SvgArea::Page, "(1 to 4096 a side)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Result<RgbaPixels> pixels = RasteriseSvg(c.file, c.width, c.height, c.area);
    ASSERT_FALSE(pixels);
    // With a start of 0, rfind tries only the first position, which makes this a test for a
    // prefix.
    EXPECT_EQ(pixels.error().rfind(c.file.string() + ": ", 0), 0u) << pixels.error();
    EXPECT_THAT(pixels.error(), HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace tales::render
