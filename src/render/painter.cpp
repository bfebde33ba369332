/*
 * Turns the commands of a draw list into SDL copies, fills and triangles. BeginFrame sets the
 * layout, view and design area that the drawing methods read, so it comes before them. Draw hands
 * each command to its overload, which places it in target pixels, gets a texture where it needs
 * one and ends in Fill, Copy or the batch. The batch gathers work for later, so whatever draws
 * around it or changes the clip flushes it first to keep the order. With drawing_ off the same
 * path runs but nothing reaches the target.
 */
#include "render/painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "render/draw_timer.h"
#include "render/streamed_pictures.h"
#include "render/textures.h"

namespace tales::render {
namespace {

// Shape masks are made at the size they are drawn, so an upright shape is copied pixel for pixel
// (a stretched copy costs SDL's software renderer several times as much); larger ones stretch.
constexpr int kLargestMask = 2048;
constexpr int kGeometryMask = 64;

std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

Rgb ToRgb(Color color) {
  return {Channel(color.r), Channel(color.g), Channel(color.b)};
}

// At least one pixel, so a shape 0.3 pixels wide still gets a mask.
int MaskSize(float pixels) {
  return std::clamp(static_cast<int>(std::lround(pixels)), 1, kLargestMask);
}

// Drawings are rasterised at the size they are drawn, its longest side rounded up by at most a
// sixteenth, so a growing sprite makes a few textures rather than one a frame.
std::pair<int, int> DrawingSize(float width, float height) {
  float longest = std::max({width, height, 1.0f});
  int pixels = static_cast<int>(std::ceil(longest));
  int step = 1;
  // The step ends at no more than a sixteenth of the length: for 101 pixels it is 4, which rounds
  // the side up to 104. Lengths of 101 to 104 thus share one size.
  while (step * 32 <= pixels)
    step *= 2;
  int rounded = std::min((pixels + step - 1) / step * step, kLargestDrawing);
  // Both sides grow by the same factor, so the drawing keeps its shape: 101 x 50.5 becomes 104 x
  // 52. Past kLargestDrawing the factor falls below 1 and the texture is stretched when drawn.
  float scale = static_cast<float>(rounded) / longest;
  auto side = [&](float length) {
    return std::clamp(static_cast<int>(std::lround(length * scale)), 1, kLargestDrawing);
  };
  return {side(width), side(height)};
}

bool Shows(Color color, const SDL_FRect& dest) {
  return color.a > 0 && dest.w > 0 && dest.h > 0;
}

// A cover's plate takes this share of its height; its margins this share of its width.
constexpr float kBandShare = 0.34f;
constexpr float kCoverMargin = 0.06f;

struct CoverParts {
  SDL_FRect picture;
  SDL_FRect band;
};

// A banded cover of 100 x 200 has margins of 6 and a plate 68 high from y 126. The picture gets
// 114 from y 6, which leaves one margin between it and the plate.
CoverParts CoverLayout(const SDL_FRect& dest, bool banded) {
  float margin = dest.w * kCoverMargin;
  float band = banded ? dest.h * kBandShare : 0;
  // Without a plate the label keeps to the whole cover, as over any shape.
  SDL_FRect plate = banded ? SDL_FRect{dest.x + margin, dest.y + dest.h - margin - band,
                                       dest.w - 2 * margin, band}
                           : dest;
  float pictureHeight = dest.h - 2 * margin - (banded ? band + margin : 0);
  return {{dest.x + margin, dest.y + margin, dest.w - 2 * margin, pictureHeight}, plate};
}

// The largest rectangle of the picture's own shape centred in `box`, so no cover squashes it.
SDL_FRect Fitted(SDL_Texture* picture, const SDL_FRect& box) {
  int width = 0, height = 0;
  if (SDL_QueryTexture(picture, nullptr, nullptr, &width, &height) != 0 || width <= 0 ||
      height <= 0)
    return box;
  // The tighter side decides: a picture of 200 x 100 in a box of 60 x 60 becomes 60 x 30, 15 below
  // the top.
  float scale = std::min(box.w / static_cast<float>(width), box.h / static_cast<float>(height));
  float w = static_cast<float>(width) * scale, h = static_cast<float>(height) * scale;
  return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
}

}  // namespace

void Painter::BeginFrame(const Letterbox& layout, const View& view, const SDL_Rect& designArea) {
  layout_ = layout;
  view_ = view;
  // The record of texts covers one frame, so it starts empty.
  drawnTexts_.clear();
  designArea_ = designArea;
}

void Painter::Draw(const DrawList& list, const DrawCommand& command) {
  std::visit(
      [&](const auto& drawn) {
        // Geometry alone needs the list, which holds its vertices and indices.
        if constexpr (std::is_same_v<std::decay_t<decltype(drawn)>, GeometryCommand>)
          Draw(drawn, list);
        else
          Draw(drawn);
      },
      command);
}

// Runs a command's whole path without drawing it: its textures are still asked for and its texts
// still recorded in drawnTexts_, while Fill, Copy and Clip return at once. It ends with drawing_
// on, whatever it was before.
void Painter::Touch(const DrawList& list, const DrawCommand& command) {
  drawing_ = false;
  Draw(list, command);
  drawing_ = true;
}

void Painter::Draw(const SpriteCommand& command) {
  SDL_FRect dest = view_.ToTarget(command.rect);
  int flip = SDL_FLIP_NONE;
  if (command.flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (command.flipY) flip |= SDL_FLIP_VERTICAL;
  // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
  double angle = -command.rotation;
  // Lit once here and then multiplied into the colour of each part, so no part is lit twice.
  Color tint = Lit(command.tint);
  Cropped(dest, command.crop, [&] {
    if (!Shows(tint, dest)) return;
    const Sprite& sprite = *command.sprite;
    // A card or a band makes the sprite a cover with margins; otherwise the picture and the label
    // both get the whole rectangle. The parts are drawn from back to front: card, band, picture,
    // label.
    bool cover = sprite.card.a > 0 || sprite.band.a > 0;
    CoverParts parts = cover ? CoverLayout(dest, sprite.band.a > 0) : CoverParts{dest, dest};
    if (sprite.card.a > 0)
      DrawShape(SpriteShape::RoundedRectangle, Tinted(tint, sprite.card), dest, angle);
    if (sprite.band.a > 0)
      DrawShape(SpriteShape::RoundedRectangle, Tinted(tint, sprite.band), parts.band, angle);
    if (sprite.shape == SpriteShape::Image) {
      const SDL_FRect& area = cover ? parts.picture : dest;
      // Without a picture the card, band and label are still drawn. Inside a cover the picture
      // keeps its proportions; alone it is stretched to the sprite's rectangle.
      if (SDL_Texture* picture = PictureOf(sprite, area.w, area.h))
        Copy(picture, tint, cover ? Fitted(picture, area) : dest, angle,
             static_cast<SDL_RendererFlip>(flip));
    } else {
      DrawShape(sprite.shape, Tinted(tint, sprite.color), parts.picture, angle);
    }
    if (!sprite.label.empty()) DrawLabel(sprite, tint, parts.band, angle);
  });
}

void Painter::Draw(const ShapeCommand& command) {
  SDL_FRect dest = view_.ToTarget(command.rect);
  Cropped(dest, command.crop, [&] {
    if (Shows(command.color, dest)) DrawShape(command.shape, Lit(command.color), dest, 0);
  });
}

void Painter::Draw(const TextCommand& command) {
  if (command.text.empty() || command.color.a <= 0) return;
  SDL_FRect box = view_.ToTarget(command.box);
  TextRequest request{.size = static_cast<float>(command.fontSize) * command.scale,
                      .scale = layout_.scale,
                      .boxWidth = box.w,
                      .boxHeight = box.h,
                      .wrap = command.wrap};
  // The texture is made in the lit colour, while the colour passed to PlaceText and recorded there
  // is the authored one.
  SizedTexture texture =
      textures_.Text(command.text, request, ToRgb(Lit(command.color)), command.alignment);
  PlaceText(command.text, texture, box, command.alignment, command.color, 0);
}

void Painter::Draw(const GeometryCommand& command, const DrawList& list) {
  std::span<const int> indices = list.IndicesOf(command);
  if (indices.empty()) return;
  vertices_.clear();
  for (const Vertex& vertex : list.VerticesOf(command)) {
    Color color = Lit(vertex.color);
    vertices_.push_back({view_.ToTarget(vertex.position),
                         {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)},
                         {vertex.uv.x, vertex.uv.y}});
  }
  SDL_Texture* texture = nullptr;
  if (command.picture != nullptr) {
    // Drawn shapes lay their mask over the triangles, at a size that keeps their edges smooth.
    const Sprite& picture = *command.picture;
    // The size comes from the picture's own size in units, not from how far the triangles stretch
    // it.
    texture = picture.shape == SpriteShape::Image
                  ? PictureOf(picture, picture.size.x * view_.pixelsPerUnitX,
                              picture.size.y * view_.pixelsPerUnitY)
                  : textures_.LoneMask(picture.shape, kGeometryMask, kGeometryMask);
    // Skipped because a null texture means plain coloured triangles to the batch, which is right
    // only for a command without a picture.
    if (texture == nullptr) return;
  }
  // Triangles go straight to the batch, past the check in Copy, so drawing_ is tested here.
  if (drawing_) batch_.Triangles(texture, vertices_, indices);
}

void Painter::Draw(const PixelsCommand& command) {
  SDL_FRect dest = view_.ToTarget(command.rect);
  if (!Shows(command.tint, dest)) return;
  if (SDL_Texture* texture = streamed_.Texture(*command.picture))
    Copy(texture, command.tint, dest, 0, SDL_FLIP_NONE);
}

// The shown share is the part of the whole drawing inside a clip.
template <class Drawing>
void Painter::Cropped(const SDL_FRect& dest, Crop crop, Drawing&& drawing) {
  // A quarter share from the bottom of a rectangle at y 100, 80 high, shows 20 pixels from y 160;
  // otherwise the share counts from the left. Only the clip shrinks, so the drawing itself is not
  // squashed.
  if (crop.share >= 1) {
    drawing();
    return;
  }
  SDL_FRect shown = dest;
  if (crop.fromBottom) {
    shown.h = dest.h * crop.share;
    shown.y = dest.y + dest.h - shown.h;
  } else {
    shown.w = dest.w * crop.share;
  }
  SDL_Rect clip{static_cast<int>(std::lround(shown.x)), static_cast<int>(std::lround(shown.y)),
                static_cast<int>(std::lround(shown.w)), static_cast<int>(std::lround(shown.h))};
  SDL_Rect inside;
  // With nothing left to see the drawing is not run at all, so its textures are not asked for
  // either.
  if (!SDL_IntersectRect(&clip, &designArea_, &inside)) return;
  Clip(&inside);
  drawing();
  // The clip goes back to the design area and not to an earlier clip, so crops cannot be nested.
  Clip(&designArea_);
}

SDL_Texture* Painter::PictureOf(const Sprite& sprite, float width, float height) {
  // Other picture files are not asked for by size; an SVG is rasterised for the size it is drawn
  // at.
  if (!IsSvgFile(sprite.file)) return textures_.Picture(sprite.file, layout_.scale > 1);
  auto [pixelsWide, pixelsHigh] = DrawingSize(width, height);
  return textures_.Drawing(sprite.file, pixelsWide, pixelsHigh,
                           sprite.drawing.empty() ? SvgArea::Page : SvgArea::Ink);
}

void Painter::DrawShape(SpriteShape shape, Color color, const SDL_FRect& dest, double angle) {
  // Only these two shapes have a mask here; the others are filled as plain rectangles.
  if (shape != SpriteShape::RoundedRectangle && shape != SpriteShape::Circle) {
    Fill(dest, color, angle);
    return;
  }
  int width = MaskSize(dest.w), height = MaskSize(dest.h);
  SDL_FRect snapped = dest;
  // An upright shape moves to whole pixels so its mask is copied without resampling: 40.4 wide at
  // x 10.3 is drawn 40 wide at 10. If the mask size was clamped, the rectangle stays as it is and
  // the mask stretches to it.
  if (angle == 0 && width == static_cast<int>(std::lround(dest.w)) &&
      height == static_cast<int>(std::lround(dest.h)))
    snapped = {std::round(dest.x), std::round(dest.y), static_cast<float>(width),
               static_cast<float>(height)};
  Copy(textures_.Mask(shape, width, height), color, snapped, angle, SDL_FLIP_NONE);
}

void Painter::DrawLabel(const Sprite& sprite, Color tint, const SDL_FRect& dest, double angle) {
  Color color = Tinted(sprite.labelColor, tint);
  if (color.a <= 0) return;
  TextRequest request = LabelRequest(sprite.label, sprite.labelSize, layout_.scale, dest.w, dest.h);
  SizedTexture label = textures_.Text(sprite.label, request, ToRgb(color), TextAlignment::Center);
  // The request has a box size of its own, so that box is centred in the area given.
  SDL_FRect box{dest.x + (dest.w - request.boxWidth) / 2, dest.y + (dest.h - request.boxHeight) / 2,
                request.boxWidth, request.boxHeight};
  PlaceText(sprite.label, label, box, TextAlignment::Center, color, angle);
}

// Aligned across the box and centred in its height; a text too large to fit is cut at the box.
void Painter::PlaceText(std::string_view text, const SizedTexture& texture, const SDL_FRect& box,
                        TextAlignment alignment, Color color, double angle) {
  if (texture.texture == nullptr) return;
  // A text 300 wide in a box of 200 shows its columns 0 to 200 when aligned left, 50 to 250 when
  // centred and 100 to 300 when aligned right. Too tall a text loses as much at the top as at the
  // bottom.
  auto width = std::min(static_cast<float>(texture.width), box.w);
  auto height = std::min(static_cast<float>(texture.height), box.h);
  SDL_Rect source{0, static_cast<int>((static_cast<float>(texture.height) - height) / 2),
                  static_cast<int>(width), static_cast<int>(height)};
  float x = box.x + (box.w - width) / 2;
  source.x = static_cast<int>((static_cast<float>(texture.width) - width) / 2);
  if (alignment == TextAlignment::Left) {
    x = box.x;
    source.x = 0;
  }
  if (alignment == TextAlignment::Right) {
    x = box.x + box.w - width;
    source.x = static_cast<int>(static_cast<float>(texture.width) - width);
  }
  // Takes its size from the source, already cut to whole pixels, so the text is copied one to one
  // and stays sharp.
  SDL_FRect dest{x, box.y + (box.h - height) / 2, static_cast<float>(source.w),
                 static_cast<float>(source.h)};
  // Until here the source counts from the text's own corner; now it moves to where the text lies
  // in its texture.
  source.x += texture.x;
  source.y += texture.y;
  // Recorded even when the text is not drawn, with its size divided by the layout's scale to give
  // design units.
  drawnTexts_.push_back({std::string(text), dest.x, dest.y, dest.w, dest.h, color,
                         static_cast<float>(texture.pixelSize) / layout_.scale, texture.fits});
  // The texture already has the text's colour, so the tint is white and adds only the alpha; the
  // colour would otherwise be multiplied in twice.
  if (textsShown_) Copy(texture.texture, {1, 1, 1, color.a}, dest, angle, SDL_FLIP_NONE, &source);
}

void Painter::Fill(const SDL_FRect& rect, Color color, double angle) {
  if (!drawing_) return;
  // Elsewhere a white pixel of the atlas keeps fills in the run of the masks and texts around them.
  if (angle != 0 || !batch_.Software()) {
    Copy(textures_.WhitePixel(), color, rect, angle, SDL_FLIP_NONE);
    return;
  }
  // SDL's software renderer fills a rectangle itself many times faster than the two triangles
  // of a batch (a full-screen background costs it milliseconds as triangles).
  batch_.Flush();
  timer_([&] {
    // An opaque colour replaces what is below it, so blending would give the same pixels for more
    // work.
    SDL_SetRenderDrawBlendMode(target_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target_, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    SDL_RenderFillRectF(target_, &rect);
  });
}

void Painter::Copy(SDL_Texture* texture, Color tint, const SDL_FRect& dest, double angle,
                   SDL_RendererFlip flip, const SDL_Rect* source) {
  if (!drawing_) return;
  // The software renderer turns a picture through SDL's own copy, about the middle of dest as no
  // centre is given. What the batch holds goes out first, or it would land on top of this.
  if (angle != 0 && batch_.Software()) {
    batch_.Flush();
    timer_([&] {
      SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
      SDL_SetTextureAlphaMod(texture, Channel(tint.a));
      SDL_RenderCopyExF(target_, texture, source, &dest, angle, nullptr, flip);
    });
    return;
  }
  // The batch takes an explicit source, so a missing one becomes the whole texture.
  SDL_Rect whole{0, 0, 0, 0};
  if (source == nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &whole.w, &whole.h);
  batch_.Copy(texture, {Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)}, dest,
              source != nullptr ? *source : whole, angle, flip);
}

void Painter::Copy(const SizedTexture& part, Color tint, const SDL_FRect& dest, double angle,
                   SDL_RendererFlip flip) {
  if (part.texture == nullptr) return;
  // The texture may hold other pictures as well, so only this part's rectangle is copied.
  SDL_Rect area{part.x, part.y, part.width, part.height};
  Copy(part.texture, tint, dest, angle, flip, &area);
}

void Painter::Clip(const SDL_Rect* rect) {
  if (!drawing_) return;
  // What was gathered so far belongs under the old clip, so it is drawn before the clip changes.
  batch_.Flush();
  timer_([&] { SDL_RenderSetClipRect(target_, rect); });
}

}  // namespace tales::render
