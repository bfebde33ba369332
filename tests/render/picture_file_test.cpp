#include "render/picture_file.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "support/picture.h"
#include "support/temp_dir.h"
#include "support/video_files.h"

namespace tales::render {
namespace {

using testing::TempDir;

TEST(PictureFile, ReadsAPngAndRefusesOneTooLargeOrBrokenWithItsReason) {
  TempDir dir;
  testing::WritePicture(dir / "red.png", 8, 4, {255, 0, 0});
  testing::MakeHugePictureHead(dir / "huge.png", 16000);
  // A chunk whose length runs past the end of the file: a reader that does not stop at the end
  // goes round for ever.
  std::string broken = testing::ReadBytes(dir / "red.png");
  broken.replace(broken.find("IDAT") - 4, 4, std::string("\0\0\x10\0", 4));
  testing::WriteBytes(dir / "broken.png", broken);

  std::string problem;
  SDL_Surface* red = LoadPictureFile(dir / "red.png", problem);
  ASSERT_NE(red, nullptr) << problem;
  EXPECT_EQ(red->w, 8);
  EXPECT_EQ(red->h, 4);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(static_cast<const Uint32*>(red->pixels)[0], red->format, &r, &g, &b, &a);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(a, 255);
  SDL_FreeSurface(red);

  EXPECT_EQ(LoadPictureFile(dir / "huge.png", problem), nullptr);
  EXPECT_EQ(problem, "16000x16000 pixels, more than 4096 a side");
  problem.clear();
  EXPECT_EQ(LoadPictureFile(dir / "broken.png", problem), nullptr);
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(LoadPictureFile(dir / "missing.png", problem), nullptr);
  // A picture of another kind, whose reader would trust the size in its header.
  testing::WriteBytes(dir / "picture.bmp", "BM" + std::string(60, '\xff'));
  EXPECT_EQ(LoadPictureFile(dir / "picture.bmp", problem), nullptr);
  EXPECT_EQ(problem, "it is not a PNG picture");
}

}  // namespace
}  // namespace tales::render
