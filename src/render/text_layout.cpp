#include "render/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "render/fonts.h"

namespace tales::render {
namespace {

// A text shrinks by a twentieth of its asked size at a time, to this share of it at most.
constexpr float kShrinkStep = 0.05f;
constexpr float kSmallestShare = 0.6f;
// Below this many design pixels, Andika gets hard to read for a child.
constexpr float kReadableSize = 14;
// A label's letters keep inside this share of their shape, and a label that fits the shape
// takes at most this share of its height.
constexpr float kLabelInset = 0.9f;
constexpr float kLabelHeightShare = 0.4f;
// Andika leaves room for stacked accents that these languages do not use; a line holds the
// letters' own reach above and below the baseline, in shares of the size.
constexpr float kLineAscent = 1.0f;
constexpr float kLineDescent = 0.28f;

// The code point at `at` and the bytes it takes; a broken sequence counts as one byte.
std::pair<char32_t, std::size_t> Decode(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  std::size_t length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
  if (length == 0 || at + length > text.size()) return {0xfffd, 1};
  if (length == 1) return {lead, 1};
  char32_t code = lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return {0xfffd, 1};
    code = (code << 6) | (byte(at + i) & 0x3f);
  }
  return {code, length};
}

int LineWidth(const Faces& faces, std::string_view line, std::vector<Run>& runs) {
  SplitRuns(faces, line, runs);
  int total = 0;
  for (const Run& run : runs) {
    int width = 0, height = 0;
    if (TTF_SizeUTF8(run.face, run.text.c_str(), &width, &height) == 0) total += width;
  }
  return total;
}

// Breaks the text into lines no wider than `maxWidth` where it can; `overflows` tells whether a
// line is still wider.
struct Breaker {
  Breaker(const Faces& usedFaces, int width, bool breaksAtSpaces, bool breaksInsideWords)
      : faces(usedFaces), maxWidth(width), wrap(breaksAtSpaces), insideWords(breaksInsideWords) {}

  const Faces& faces;
  int maxWidth;
  bool wrap;
  bool insideWords;
  std::vector<std::string> lines;
  int widest = 0;
  bool overflows = false;
  std::vector<Run> runs;

  int Width(std::string_view line) { return LineWidth(faces, line, runs); }

  void Push(std::string line) {
    int width = Width(line);
    widest = std::max(widest, width);
    if (width > maxWidth) overflows = true;
    lines.push_back(std::move(line));
  }

  // A word too wide for a line, cut where it must be; the last piece is returned unfinished.
  std::string CutWord(std::string_view word) {
    std::string piece;
    for (std::size_t at = 0; at < word.size();) {
      std::size_t length = Decode(word, at).second;
      std::string longer = piece + std::string(word.substr(at, length));
      if (!piece.empty() && Width(longer) > maxWidth) {
        Push(std::move(piece));
        piece = std::string(word.substr(at, length));
      } else {
        piece = std::move(longer);
      }
      at += length;
    }
    return piece;
  }

  void Paragraph(std::string_view paragraph) {
    if (!wrap) {
      Push(std::string(paragraph));
      return;
    }
    std::string line;
    bool started = false;
    for (std::size_t start = 0; start <= paragraph.size();) {
      std::size_t end = std::min(paragraph.find(' ', start), paragraph.size());
      std::string_view word = paragraph.substr(start, end - start);
      start = end + 1;
      if (word.empty() && started) continue;  // runs of spaces count as one
      std::string longer = started ? line + " " + std::string(word) : std::string(word);
      if (!started || Width(longer) <= maxWidth) {
        line = std::move(longer);
      } else {
        Push(std::move(line));
        line = std::string(word);
      }
      started = true;
      if (insideWords && Width(line) > maxWidth) line = CutWord(line);
    }
    Push(std::move(line));
  }
};

TextLayout Lay(const Faces& faces, int pixelSize, std::string_view text, const TextRequest& request,
               bool insideWords) {
  Breaker breaker(faces, static_cast<int>(std::floor(request.boxWidth)),
                  request.wrap || insideWords, insideWords);
  for (std::size_t start = 0;;) {
    std::size_t end = text.find('\n', start);
    breaker.Paragraph(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  TextLayout layout;
  layout.pixelSize = pixelSize;
  layout.ascent =
      std::min(TTF_FontAscent(faces.main),
               static_cast<int>(std::ceil(kLineAscent * static_cast<float>(pixelSize))));
  layout.lineSkip =
      layout.ascent +
      std::min(-TTF_FontDescent(faces.main),
               static_cast<int>(std::ceil(kLineDescent * static_cast<float>(pixelSize))));
  layout.width = breaker.widest;
  layout.height = static_cast<int>(breaker.lines.size()) * layout.lineSkip;
  layout.lines = std::move(breaker.lines);
  layout.fits = !breaker.overflows && static_cast<float>(layout.height) <= request.boxHeight;
  return layout;
}

// The pixel sizes a text is tried at, largest first: shares of the asked size down to its
// smallest, each a whole number of design pixels times the scale.
std::vector<int> Sizes(const TextRequest& request) {
  const float smallest = std::max(1.0f, std::round(SmallestTextSize(request.size)));
  std::vector<int> sizes;
  auto add = [&](float design) {
    sizes.push_back(std::max(1, static_cast<int>(std::lround(design * request.scale))));
  };
  for (int step = 0; step * kShrinkStep < 1 - kSmallestShare + kShrinkStep / 2; ++step)
    add(std::max(smallest,
                 std::round(request.size * (1 - static_cast<float>(step) * kShrinkStep))));
  add(smallest);
  return sizes;
}

// The first size from `first` on that fits, and its place among the sizes; past them, the
// smallest size broken inside words.
std::pair<TextLayout, std::size_t> FitFrom(Fonts& fonts, std::string_view text,
                                           const TextRequest& request, std::size_t first) {
  std::vector<int> sizes = Sizes(request);
  for (std::size_t step = first; step < sizes.size(); ++step) {
    if (step > first && sizes[step] == sizes[step - 1]) continue;
    const Faces* faces = fonts.AtSize(sizes[step]);
    if (faces == nullptr) return {TextLayout{}, step};
    TextLayout layout = Lay(*faces, sizes[step], text, request, false);
    if (layout.fits) return {std::move(layout), step};
  }
  const Faces* faces = fonts.AtSize(sizes.back());
  if (faces == nullptr) return {TextLayout{}, sizes.size()};
  TextLayout layout = Lay(*faces, sizes.back(), text, request, true);
  layout.fits = false;
  return {std::move(layout), sizes.size()};
}

}  // namespace

void SplitRuns(const Faces& faces, std::string_view line, std::vector<Run>& runs) {
  runs.clear();
  for (std::size_t at = 0; at < line.size();) {
    auto [code, length] = Decode(line, at);
    TTF_Font* face = faces.main;
    if (faces.fallback != nullptr && !TTF_GlyphIsProvided32(faces.main, code) &&
        TTF_GlyphIsProvided32(faces.fallback, code))
      face = faces.fallback;
    if (runs.empty() || runs.back().face != face) runs.push_back({{}, face});
    runs.back().text.append(line.substr(at, length));
    at += length;
  }
}

float SmallestTextSize(float size) {
  return std::min(size, std::max(size * kSmallestShare, kReadableSize));
}

TextLayout FitText(Fonts& fonts, std::string_view text, const TextRequest& request) {
  if (text.empty() || request.size <= 0 || request.scale <= 0) return {};
  // The size is chosen at the design scale, then kept at the target's if it fits there too, so a
  // text is laid out alike at every scale and as `tales validate` judges it.
  std::size_t first = 0;
  if (request.scale != 1) {
    TextRequest design = request;
    design.scale = 1;
    design.boxWidth /= request.scale;
    design.boxHeight /= request.scale;
    first = FitFrom(fonts, text, design, 0).second;
  }
  return FitFrom(fonts, text, request, first).first;
}

TextRequest LabelRequest(std::string_view label, int labelSize, float scale, float shapeWidth,
                         float shapeHeight) {
  TextRequest request;
  request.scale = scale;
  request.boxWidth = shapeWidth * kLabelInset;
  request.boxHeight = shapeHeight * kLabelInset;
  if (labelSize > 0) {
    request.size = static_cast<float>(labelSize);
  } else {
    auto lines = static_cast<float>(std::count(label.begin(), label.end(), '\n') + 1);
    request.size = shapeHeight * kLabelHeightShare / lines / std::max(scale, 1e-6f);
  }
  return request;
}

}  // namespace tales::render
