#pragma once
// How a text is laid out in its box: broken into lines at spaces to the box's width, then made
// smaller step by step, down to its smallest size, until it fits the box's width and height.
// Drawing and `tales validate` both lay texts out here, so what is drawn is what is judged.

#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace tales::render {

class Fonts;
struct Faces;

struct TextRequest {
  float size = 36;     // the asked letter size, design pixels
  float scale = 1;     // target pixels per design pixel
  float boxWidth = 0;  // target pixels
  float boxHeight = 0;
  bool wrap = true;  // lines may break at spaces; otherwise only at "\n"
};

struct TextLayout {
  int pixelSize = 0;  // target pixels
  std::vector<std::string> lines;
  int width = 0;  // target pixels, of the widest line and of all lines
  int height = 0;
  int lineSkip = 0;  // from one line's top to the next one's
  int ascent = 0;    // from a line's top to its baseline
  // False when even the smallest size does not fit: the lines are then broken inside words as
  // well, and what is still too tall is cut at the box.
  bool fits = true;
};

// The smallest size a text of `size` design pixels is made: a share of it, but not under a size
// a child reads easily (a text asked smaller than that keeps its size).
float SmallestTextSize(float size);

// Nothing to draw (pixelSize 0) for an empty text or when the typeface cannot be opened.
TextLayout FitText(Fonts& fonts, std::string_view text, const TextRequest& request);

// A label centred over a shape of the size in target pixels: at `labelSize` design pixels, or
// with 0 at a share of the shape's height shared by its lines, within an inset of the shape.
TextRequest LabelRequest(std::string_view label, int labelSize, float scale, float shapeWidth,
                         float shapeHeight);

// A stretch of a line drawn in one face: each character in Andika, unless only the fallback
// has it.
struct Run {
  std::string text;
  TTF_Font* face = nullptr;
};
void SplitRuns(const Faces& faces, std::string_view line, std::vector<Run>& runs);

}  // namespace tales::render
