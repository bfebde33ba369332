#pragma once
// What the drawables show in a frame, as commands in world units: sprites, shapes in one colour,
// texts and triangles with colours and texture coordinates. Each drawable adds its commands in the
// order they are to be drawn; the renderer sorts them by the drawables' places in the drawing order
// and draws them. The list keeps its storage from frame to frame, so a frame that adds no more
// than the one before allocates nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/math.h"
#include "engine/assets.h"

namespace tales {

enum class TextAlignment { Left, Center, Right };

// A colour seen through a tint, channel by channel.
inline Color Tinted(Color color, Color tint) {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

// The share of a sprite or shape that shows, cut from the left (the rest is on the right) or from
// the bottom; a share of 1 shows all of it.
struct Crop {
  float share = 1;
  bool fromBottom = false;
};

// A sprite, a picture or a drawn shape with its label, stretched over a world rectangle, turned
// about its centre and mirrored.
struct SpriteCommand {
  const Sprite* sprite = nullptr;  // never nullptr
  Color tint;
  Rect rect;
  float rotation = 0;  // degrees, counter-clockwise
  bool flipX = false;
  bool flipY = false;
  Crop crop;
};

// A shape in one colour over a world rectangle: a rectangle, a rounded rectangle or a circle.
struct ShapeCommand {
  SpriteShape shape = SpriteShape::Rectangle;
  Color color;
  Rect rect;
  Crop crop;
};

// Lines split at "\n", aligned across a world box and centred in its height; the renderer fits
// them to the box.
struct TextCommand {
  std::string_view text;  // the drawable's own, read when the frame is drawn
  Color color;
  Rect box;
  int fontSize = 36;  // design pixels
  float scale = 1;    // of the letters, on top of the font size
  TextAlignment alignment = TextAlignment::Center;
  bool wrap = true;  // may break lines at spaces to stay within the box's width
};

struct Vertex {
  Vec2 position;  // world units
  Color color;
  Vec2 uv;  // in the picture: 0 to 1 from its top-left corner
};

// Triangles over vertices the list keeps (see DrawList::AddGeometry).
struct GeometryCommand {
  // An image sprite's picture or a drawn shape's mask over the colours; none: the colours alone.
  const Sprite* picture = nullptr;
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// How a picture's pixels lie in memory. Bgra: one plane of 4 bytes a pixel in the order blue,
// green, red, alpha. Yuv420: planes of Y, U and V, the two colour planes at half the width and
// height. Nv12: a plane of Y and one of U and V interleaved, at half the width and height.
enum class PixelLayout { Bgra, Yuv420, Nv12 };

// The matrix and range that turn a YUV picture's values into colours.
enum class YuvColors { Bt601, Bt709, Jpeg };

// Pixels a drawable keeps in memory and replaces while it shows them, such as a video's frames.
// `version` changes whenever the pixels do and no other picture ever has it, so the renderer
// uploads them only when they changed.
struct PixelPicture {
  PixelLayout layout = PixelLayout::Bgra;
  YuvColors colors = YuvColors::Bt601;  // for the YUV layouts
  const std::uint8_t* planes[3] = {};   // as many as the layout has
  int pitches[3] = {};                  // bytes from one row of a plane to the next
  int width = 0;
  int height = 0;
  std::uint64_t version = 0;
};

// A version for pixels that just changed.
std::uint64_t NewPictureVersion();

// A picture in memory stretched over a world rectangle.
struct PixelsCommand {
  const PixelPicture* picture = nullptr;  // never nullptr; the drawable's own until drawn
  Color tint;
  Rect rect;
};

using DrawCommand =
    std::variant<SpriteCommand, ShapeCommand, TextCommand, GeometryCommand, PixelsCommand>;

// A light of the frame, over the sorting layers it names (none: every layer). A global light
// multiplies what those layers show by its strength; a point light adds its strength around its
// position, fading to nothing at its radius.
struct LightCommand {
  bool global = true;
  Color strength;  // colour times intensity, no channel below 0
  Vec2 position;   // world units, of a point light
  float radius = 0;
  float falloff = 1;                    // 1 fades evenly; more keeps the light near the centre
  std::span<const std::string> layers;  // the drawable's own, read when the frame is drawn

  bool Lights(std::string_view layer) const;
};

// What the frame shows of the world, and the colour behind it: the main camera's view.
struct ViewCommand {
  Rect world;
  Color background;
};

// The frame's bloom: its bright parts glow into their neighbourhood in a tint.
struct BloomCommand {
  float intensity = 0;  // 0: no glow
  Color tint;
  float threshold = 0.9f;  // brightness, 0 to 1, from which a pixel glows
};

class DrawList {
 public:
  void Add(const DrawCommand& command) { commands_.push_back(command); }
  // Triangles over `vertices`, which the list copies: three indices each, counted within
  // `vertices`.
  void AddGeometry(const Sprite* picture, std::span<const Vertex> vertices,
                   std::span<const int> indices);
  // Effects over the whole frame rather than commands in the drawing order.
  void AddLight(const LightCommand& light) { lights_.push_back(light); }
  // A frame has one bloom: the first one given counts.
  void SetBloom(const BloomCommand& bloom) {
    if (!bloom_) bloom_ = bloom;
  }
  // A frame without a view shows nothing of the world.
  void SetView(const ViewCommand& view) { view_ = view; }
  // A line over the whole screen, below the ones before it, in the top-left corner: the
  // on-screen log. Read when the frame is drawn.
  void AddScreenLine(std::string_view line) { screenLines_.push_back(line); }
  void Clear();

  std::span<const LightCommand> lights() const { return lights_; }
  const std::optional<BloomCommand>& bloom() const { return bloom_; }
  const std::optional<ViewCommand>& view() const { return view_; }
  std::span<const std::string_view> screenLines() const { return screenLines_; }
  std::size_t size() const { return commands_.size(); }
  const DrawCommand& operator[](std::size_t index) const { return commands_[index]; }
  std::span<const Vertex> VerticesOf(const GeometryCommand& command) const;
  std::span<const int> IndicesOf(const GeometryCommand& command) const;

 private:
  std::vector<DrawCommand> commands_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<LightCommand> lights_;
  std::optional<BloomCommand> bloom_;
  std::optional<ViewCommand> view_;
  std::vector<std::string_view> screenLines_;
};

}  // namespace tales
