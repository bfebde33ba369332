/*
 * Packs small pictures into shared textures. Add puts a bordered copy on the last page, or on a
 * new one when that is full, and the part it returns is later handed to Release, which counts the
 * page's pictures down. Room on earlier pages is not filled again; it comes back when the whole
 * page goes.
 */
#include "render/atlas.h"

#include <algorithm>

namespace tales::render {

Atlas::~Atlas() {
  for (Page& page : pages_)
    SDL_DestroyTexture(page.texture);
}

bool Atlas::Place(Page& page, int width, int height, SDL_Rect& at) {
  // With x at 900, a width of 200 would end at 1100, past 1024, so a new shelf starts below the
  // tallest picture of this one.
  if (page.x + width > kPageSize) {
    page.y += page.shelfHeight;
    page.x = 0;
    page.shelfHeight = 0;
  }
  if (page.y + height > kPageSize) return false;
  at = {page.x, page.y, width, height};
  page.x += width;
  page.shelfHeight = std::max(page.shelfHeight, height);
  return true;
}

TexturePart Atlas::Add(const SDL_Surface& pixels) {
  const int width = pixels.w, height = pixels.h;
  if (width < 1 || height < 1 || width > kWidest || height > kTallest ||
      pixels.format->format != SDL_PIXELFORMAT_ARGB8888)
    return {};
  const int outerWidth = width + 2, outerHeight = height + 2;
  SDL_Rect at{};
  if (pages_.empty() || !Place(pages_.back(), outerWidth, outerHeight, at)) {
    SDL_Texture* texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (texture == nullptr) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    pages_.push_back({texture});
    // Fits without a check: the largest bordered picture is 514x258 and the page is empty.
    Place(pages_.back(), outerWidth, outerHeight, at);
  }
  bordered_.resize(static_cast<std::size_t>(outerWidth) * static_cast<std::size_t>(outerHeight));
  for (int row = 0; row < outerHeight; ++row) {
    // The clamp repeats the edge: for a height of 10, rows 0 to 11 read 0, 0, 1 to 8, 9, 9.
    const int from = std::clamp(row - 1, 0, height - 1);
    const auto* source = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels.pixels) +
                                                         from * pixels.pitch);
    Uint32* to = bordered_.data() + static_cast<std::ptrdiff_t>(row) * outerWidth;
    for (int column = 0; column < outerWidth; ++column)
      to[column] = source[std::clamp(column - 1, 0, width - 1)];
  }
  Page& page = pages_.back();
  if (SDL_UpdateTexture(page.texture, &at, bordered_.data(), outerWidth * 4) != 0) return {};
  ++page.pictures;
  return {page.texture, {at.x + 1, at.y + 1, width, height}};
}

void Atlas::Release(const TexturePart& part) {
  auto page = std::find_if(pages_.begin(), pages_.end(),
                           [&](const Page& each) { return each.texture == part.texture; });
  if (page == pages_.end() || --page->pictures > 0) return;
  if (page + 1 == pages_.end()) {
    // The page being filled starts over.
    page->x = page->y = page->shelfHeight = 0;
    return;
  }
  SDL_DestroyTexture(page->texture);
  // Parts know their page by its texture, so shifting the later pages does not upset them.
  pages_.erase(page);
}

}  // namespace tales::render
