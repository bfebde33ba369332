#include "render/atlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tales::render {
namespace {

// A software target of a page's size, to read back what the pages hold.
class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, Atlas::kPageSize, Atlas::kPageSize, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    target_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(target_, nullptr);
  }
  void TearDown() override {
    SDL_DestroyRenderer(target_);
    SDL_FreeSurface(surface_);
  }

  // A picture of one colour with its top-left pixel in another.
  static SDL_Surface* Picture(int width, int height, Uint32 color, Uint32 corner) {
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(picture, nullptr, color);
    SDL_Rect first{0, 0, 1, 1};
    SDL_FillRect(picture, &first, corner);
    return picture;
  }

  // The page's pixel at x, y as it holds it.
  Uint32 PageAt(SDL_Texture* page, int x, int y) {
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(target_, page, nullptr, nullptr);
    Uint32 pixel = 0;
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(target_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    return pixel;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* target_ = nullptr;
};

TEST_F(AtlasTest, EachPictureKeepsItsPixelsInsideABorderOfItsEdge) {
  Atlas atlas(target_);
  const Uint32 colors[] = {0xffff0000u, 0x8000ff00u, 0xff0000ffu};
  std::vector<TexturePart> parts;
  for (Uint32 color : colors) {
    SDL_Surface* picture = Picture(30, 20, color, 0xffffffffu);
    parts.push_back(atlas.Add(*picture));
    SDL_FreeSurface(picture);
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    const TexturePart& part = parts[i];
    ASSERT_NE(part.texture, nullptr);
    EXPECT_EQ(part.area.w, 30);
    EXPECT_EQ(part.area.h, 20);
    const int x = part.area.x, y = part.area.y;
    EXPECT_EQ(PageAt(part.texture, x, y), 0xffffffffu);
    EXPECT_EQ(PageAt(part.texture, x + 29, y + 19), colors[i]);
    // The border repeats the edge beside it, the corner too.
    EXPECT_EQ(PageAt(part.texture, x - 1, y - 1), 0xffffffffu);
    EXPECT_EQ(PageAt(part.texture, x + 30, y + 10), colors[i]);
    EXPECT_EQ(PageAt(part.texture, x + 10, y + 20), colors[i]);
    for (std::size_t j = 0; j < i; ++j) {
      SDL_Rect a = parts[i].area, b = parts[j].area;
      a = {a.x - 1, a.y - 1, a.w + 2, a.h + 2};
      EXPECT_FALSE(SDL_HasIntersection(&a, &b));
    }
  }
}

TEST_F(AtlasTest, PicturesTooLargeGoElsewhereAndEmptiedPagesAreLetGo) {
  Atlas atlas(target_);
  for (auto [width, height] :
       {std::pair(Atlas::kWidest + 1, 10), std::pair(10, Atlas::kTallest + 1)}) {
    SDL_Surface* large = Picture(width, height, 0xff000000u, 0xff000000u);
    EXPECT_EQ(atlas.Add(*large).texture, nullptr);
    SDL_FreeSurface(large);
  }

  // 256 pictures of 126 x 126 (128 with their borders) fill four pages.
  SDL_Surface* picture = Picture(126, 126, 0xff102030u, 0xff102030u);
  std::vector<TexturePart> parts;
  for (int i = 0; i < 256; ++i)
    parts.push_back(atlas.Add(*picture));
  SDL_FreeSurface(picture);
  EXPECT_EQ(atlas.pages(), 4u);
  EXPECT_NE(parts.front().texture, parts.back().texture);
  for (int i = 0; i < 64; ++i)
    atlas.Release(parts[static_cast<std::size_t>(i)]);
  EXPECT_EQ(atlas.pages(), 3u);
  // The page being filled starts over once it is empty, rather than being let go.
  for (int i = 192; i < 256; ++i)
    atlas.Release(parts[static_cast<std::size_t>(i)]);
  EXPECT_EQ(atlas.pages(), 3u);
}

}  // namespace
}  // namespace tales::render
