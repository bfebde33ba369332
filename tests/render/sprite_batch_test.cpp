// Frames drawn in runs of one texture against the same frames drawn one SDL call at a time, by
// SDL's software renderer and by OpenGL in a hidden window of SDL's off-screen video driver.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/png_file.h"
#include "render/renderer.h"
#include "services/whole_file.h"
#include "support/gl_target.h"
#include "support/picture.h"
#include "support/world.h"

namespace tales {
namespace {

using testing::GlTarget;
using testing::LoadPicture;
using testing::Near;
using testing::Picture;
using testing::Pixel;

constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kBlue{0, 0, 255};
constexpr int kWidth = 640, kHeight = 360;

// A picture red on its left half and blue on its right, 16 by 8 pixels.
void WriteHalves(const std::filesystem::path& file) {
  std::string rgb;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      rgb += x < 8 ? std::string("\xff\x00\x00", 3) : std::string("\x00\x00\xff", 3);
  auto bytes = reinterpret_cast<const std::uint8_t*>(rgb.data());
  ASSERT_TRUE(ReplaceFile(file, EncodePng(bytes, 16, 8, 48)).ok());
}

// Pictures, shapes and texts, turned, mirrored, tinted, see-through and cut by a fill amount,
// in several layers and orders, so that runs begin and end everywhere.
constexpr const char* kSprites =
    R"("halves": {"file": "halves.png", "size": [2, 1]},
       "round": {"shape": "rounded", "color": "#20a040", "size": [1.5, 1]},
       "dot": {"shape": "circle", "color": "#e0c000", "size": [0.8, 0.8]},
       "plain": {"shape": "rectangle", "color": "#6040c0", "size": [1, 0.6]})";

std::string Objects() {
  std::string objects =
      R"({"name": "Camera", "position": [0, 0, -10], "components": [
          {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#ffffff"}]})";
  const char* sprites[] = {"halves", "round", "dot", "plain"};
  for (int i = 0; i < 40; ++i) {
    const std::string x = std::to_string((i * 37) % 150 / 10.0 - 7.5);
    const std::string y = std::to_string((i * 53) % 80 / 10.0 - 4);
    const std::string scale = i % 5 == 1 ? "[-1, 1, 1]" : i % 5 == 2 ? "[1, -1, 1]" : "[1, 1, 1]";
    const std::string color = i % 3 == 0 ? R"("#ffffff")" : R"([1, 0.8, 0.6, 0.6])";
    objects += R"(, {"name": "S)" + std::to_string(i) + R"(", "position": [)" + x + ", " + y +
               R"(], "rotation": )" + std::to_string(i % 4 == 3 ? 30 * i : 0) + R"(, "scale": )" +
               scale + R"(, "components": [{"type": "SpriteRenderer", "sprite": ")" +
               sprites[i % 4] + R"(", "color": )" + color + R"(, "sortingOrder": )" +
               std::to_string(i % 3) + "}]}";
  }
  for (int i = 0; i < 8; ++i)
    objects += R"(, {"name": "T)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(i - 4) + R"(, )" + std::to_string(i % 3 - 1) +
               R"(], "components": [{"type": "Text", "text": "Сказка )" + std::to_string(i) +
               R"(", "fontSize": 30, "size": [3, 0.8], "color": "#102060"}]})";
  objects += R"(, {"name": "Half", "position": [5, -3], "components": [
      {"type": "Image", "size": [3, 1], "color": "#c02020", "fillAmount": 0.4}]})";
  return objects;
}

class SpriteBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteHalves(world.dir / "halves.png");
    world.LoadScene("Drawn", std::string(R"({"sprites": {)") + kSprites + R"(}, "objects": [)" +
                                 Objects() + "]}");
  }

  Picture DrawOffscreen(bool batched, const std::string& name) {
    OffscreenRenderer renderer(kWidth, kHeight);
    renderer.renderer().SetBatching(batched);
    renderer.renderer().SetTiming(true);
    renderer.Draw(world.engine);
    calls = renderer.renderer().stats().drawCalls;
    EXPECT_TRUE(renderer.SavePng(world.dir / name));
    return LoadPicture(world.dir / name);
  }

  testing::World world;
  std::int64_t calls = 0;
};

TEST_F(SpriteBatch, TheSoftwareRendererDrawsRunsPixelForPixelAsCallByCall) {
  Picture alone = DrawOffscreen(false, "alone.png");
  std::int64_t callsAlone = calls;
  Picture batched = DrawOffscreen(true, "batched.png");
  EXPECT_LT(calls, callsAlone);
  ASSERT_EQ(batched.pixels.size(), alone.pixels.size());
  for (std::size_t i = 0; i < alone.pixels.size(); ++i)
    ASSERT_EQ(batched.pixels[i], alone.pixels[i]) << "at " << i % kWidth << ", " << i / kWidth;
}

TEST_F(SpriteBatch, OpenGlDrawsRunsAsCallByCall) {
  GlTarget gl(kWidth, kHeight);
  if (gl.target() == nullptr) GTEST_SKIP() << "no OpenGL here: " << SDL_GetError();
  Picture alone = gl.Draw(world.engine, false, world.dir / "alone.png");
  Picture batched = gl.Draw(world.engine, true, world.dir / "batched.png");
  ASSERT_EQ(batched.pixels.size(), alone.pixels.size());
  int differing = 0;
  for (std::size_t i = 0; i < alone.pixels.size(); ++i)
    if (!Near(batched.pixels[i], alone.pixels[i], 1)) ++differing;
  EXPECT_EQ(differing, 0);
}

// A picture shown at its own size, a third of a pixel off the grid: OpenGL puts it on whole
// pixels and samples it without smoothing, so every pixel is one of its own, as in memory; a
// picture shown larger is still smoothed.
TEST(SpriteBatchOnOpenGl, DrawsAPictureAtItsOwnSizePixelForPixel) {
  testing::World world;
  // Red and blue columns in turn, 36 by 18 pixels: at 36 pixels a unit, 1 by 0.5 units.
  std::string rgb;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 36; ++x)
      rgb += x % 2 == 0 ? std::string("\xff\x00\x00", 3) : std::string("\x00\x00\xff", 3);
  ASSERT_TRUE(
      ReplaceFile(world.dir / "stripes.png",
                  EncodePng(reinterpret_cast<const std::uint8_t*>(rgb.data()), 36, 18, 36 * 3))
          .ok());
  world.LoadScene("Stripes", R"({"sprites": {
      "own": {"file": "stripes.png", "size": [1, 0.5]},
      "larger": {"file": "stripes.png", "size": [3, 1.5]}},
    "objects": [{"name": "Camera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#ffffff"}]},
      {"name": "Own", "position": [-3.0093, 0.0093], "components": [
        {"type": "SpriteRenderer", "sprite": "own"}]},
      {"name": "Larger", "position": [3, 0], "components": [
        {"type": "SpriteRenderer", "sprite": "larger"}]}]})");
  world.Step(1, 0);
  GlTarget gl(kWidth, kHeight);
  if (gl.target() == nullptr) GTEST_SKIP() << "no OpenGL here: " << SDL_GetError();
  Picture drawn = gl.Draw(world.engine, true, world.dir / "stripes-drawn.png");
  int red = 0, blue = 0, mixed = 0;
  for (int y = 150; y < 210; ++y)
    for (int x = 180; x < 250; ++x) {
      Pixel p = drawn.At(x, y);
      if (p == kRed)
        ++red;
      else if (p == kBlue)
        ++blue;
      else if (p != Pixel{255, 255, 255})
        ++mixed;
    }
  EXPECT_EQ(red, 18 * 18);
  EXPECT_EQ(blue, 18 * 18);
  EXPECT_EQ(mixed, 0);
  // Three times larger, the columns blend where they meet.
  int blended = 0;
  for (int x = 380; x < 480; ++x) {
    Pixel p = drawn.At(x, 180);
    if (p.r > 0 && p.b > 0 && p.g < 200) ++blended;
  }
  EXPECT_GT(blended, 10);
}

// The 16 by 16 pixel blocks whose mean colours differ by more than `tolerance` on a channel: edges
// that smoothing moves by a pixel shift a block's mean little, a sprite missing or misplaced much.
int DifferingBlocks(const Picture& a, const Picture& b, int tolerance) {
  constexpr int kBlock = 16;
  int differing = 0;
  for (int top = 0; top + kBlock <= a.height; top += kBlock)
    for (int left = 0; left + kBlock <= a.width; left += kBlock) {
      int sums[3] = {0, 0, 0};
      for (int y = top; y < top + kBlock; ++y)
        for (int x = left; x < left + kBlock; ++x) {
          sums[0] += a.At(x, y).r - b.At(x, y).r;
          sums[1] += a.At(x, y).g - b.At(x, y).g;
          sums[2] += a.At(x, y).b - b.At(x, y).b;
        }
      if (std::max({std::abs(sums[0]), std::abs(sums[1]), std::abs(sums[2])}) >
          tolerance * kBlock * kBlock)
        ++differing;
    }
  return differing;
}

// OpenGL shows what the software renderer shows, turned and mirrored pictures included, but for
// the smoothing of edges.
TEST_F(SpriteBatch, OpenGlShowsWhatTheSoftwareRendererShows) {
  GlTarget gl(kWidth, kHeight);
  if (gl.target() == nullptr) GTEST_SKIP() << "no OpenGL here: " << SDL_GetError();
  Picture software = DrawOffscreen(true, "software.png");
  Picture opengl = gl.Draw(world.engine, true, world.dir / "opengl.png");
  ASSERT_EQ(opengl.pixels.size(), software.pixels.size());
  EXPECT_EQ(DifferingBlocks(opengl, software, 20), 0);
}

TEST_F(SpriteBatch, OpenGlTurnsAndMirrorsPicturesAsTheSoftwareRendererDoes) {
  GlTarget gl(kWidth, kHeight);
  if (gl.target() == nullptr) GTEST_SKIP() << "no OpenGL here: " << SDL_GetError();
  // 36 pixels a unit: the picture spans 72 x 36 pixels about its centre.
  const struct {
    const char* transform;
    int redX, redY, blueX, blueY;
  } cases[] = {
      {R"("rotation": 0)", 300, 180, 340, 180},
      {R"("scale": [-1, 1, 1])", 340, 180, 300, 180},
      {R"("rotation": 90)", 320, 200, 320, 160},
      {R"("rotation": 180, "scale": [1, -1, 1])", 340, 180, 300, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transform);
    world.LoadScene("Turned", std::string(R"({"sprites": {)") + kSprites + R"(}, "objects": [
        {"name": "Camera", "position": [0, 0, -10], "components": [
          {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#ffffff"}]},
        {"name": "Halves", )" + c.transform +
                                  R"(, "components": [
          {"type": "SpriteRenderer", "sprite": "halves"}]}]})");
    OffscreenRenderer software(kWidth, kHeight);
    software.Draw(world.engine);
    ASSERT_TRUE(software.SavePng(world.dir / "software.png"));
    for (const Picture& picture : {LoadPicture(world.dir / "software.png"),
                                   gl.Draw(world.engine, true, world.dir / "gl.png")}) {
      EXPECT_TRUE(Near(picture.At(c.redX, c.redY), kRed, 8));
      EXPECT_TRUE(Near(picture.At(c.blueX, c.blueY), kBlue, 8));
    }
  }
}

}  // namespace
}  // namespace tales
