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

TEST(PictureFile, ReadsPngAndJpegAndRefusesPicturesTooLargeBrokenOrOfAnotherKind) {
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
  // JPEG as well, with the same bound; any other kind is refused.
  testing::MakePictureFile(dir / "blue.jpg");
  SDL_Surface* blue = LoadPictureFile(dir / "blue.jpg", problem);
  ASSERT_NE(blue, nullptr) << problem;
  EXPECT_EQ(blue->w, 64);
  SDL_FreeSurface(blue);
  // A start of image and a frame header of 16000 x 16000, and nothing after.
  testing::WriteBytes(dir / "huge.jpg", std::string("\xff\xd8\xff\xc0\x00\x11\x08\x3e\x80\x3e\x80"
                                                    "\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01",
                                                    21));
  EXPECT_EQ(LoadPictureFile(dir / "huge.jpg", problem), nullptr);
  EXPECT_EQ(problem, "16000x16000 pixels, more than 4096 a side");
  testing::WriteBytes(dir / "picture.bmp", "BM" + std::string(60, '\xff'));
  EXPECT_EQ(LoadPictureFile(dir / "picture.bmp", problem), nullptr);
  EXPECT_EQ(problem, "it is not a PNG or JPEG picture");
  testing::WriteBytes(dir / "drawing.png", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  EXPECT_EQ(LoadPictureFile(dir / "drawing.png", problem), nullptr);
}

}  // namespace
}  // namespace tales::render
