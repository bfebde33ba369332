// Pictures encoded by the PNG writer read back with SDL_image as they were given, also noise that
// does not compress at all, in both pixel formats.

#include "render/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/picture.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

// Generated pixels are encoded, written to a file and compared with what the picture reader makes
// of it. A Case sets the channels, which pick the encoder, and whether the pixels are noise or a
// repeating pattern; the list at the end runs the test once for each.
struct Case {
  const char* name;
  int channels;
  bool noise;
};

class PngFileTest : public ::testing::TestWithParam<Case> {};

TEST_P(PngFileTest, ReadsBackPixelForPixel) {
  // Odd sizes: an RGB row is 771 bytes, no multiple of four, so padding mistaken for pixels would
  // show.
  constexpr int kWidth = 257, kHeight = 131;
  const int channels = GetParam().channels;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth * kHeight * channels));
  // The fixed seed gives the same noise on every run.
  std::mt19937 random(7);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = GetParam().noise ? static_cast<std::uint8_t>(random())
                                 : static_cast<std::uint8_t>(i % 3 == 0 ? 200 : 40);
  // Opaque, so the picture reader's colours are the pixels themselves.
  if (channels == 4)
    for (std::size_t i = 3; i < pixels.size(); i += 4)
      pixels[i] = 255;
  const std::string bytes = channels == 4
                                ? EncodePngWithAlpha(pixels.data(), kWidth, kHeight, kWidth * 4)
                                : EncodePng(pixels.data(), kWidth, kHeight, kWidth * 3);
  ASSERT_FALSE(bytes.empty());
  testing::TempDir dir;
  testing::WriteFile(dir / "p.png", bytes);
  EXPECT_TRUE(IsOurPicture(dir / "p.png"));
  const testing::Picture picture = testing::LoadPicture(dir / "p.png");
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  // The steps keep the check short yet reach the last row, 130 = 10 * 13.
  for (int y = 0; y < kHeight; y += 13)
    for (int x = 0; x < kWidth; x += 7) {
      const std::uint8_t* at = pixels.data() + (y * kWidth + x) * channels;
      ASSERT_EQ(picture.At(x, y), (testing::Pixel{at[0], at[1], at[2]})) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngFileTest,
                         ::testing::Values(Case{"Rgb", 3, false}, Case{"RgbNoise", 3, true},
                                           Case{"RgbaNoise", 4, true}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           // This ends the test's name, so it must be unique and hold only
                           // letters, digits or underscores.
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tales
