#pragma once
// Drawings in SVG turned into pixels with librsvg, for the texture cache and for packing books.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"

namespace tales::render {

// The longest side a drawing is rasterised at: a 2x background of 1280x720 fits, a runaway size
// in a scene file does not take the memory.
inline constexpr int kLargestDrawing = 4096;

// What of the drawing fills the box: its page (width, height or viewBox), as our own pictures
// are laid out, or just what it paints, since clip art often sits small on a large page.
enum class SvgArea { Page, Ink };

struct RgbaPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;  // rows from the top, 4 bytes a pixel, alpha not premultiplied
};

struct PixelSize {
  int width = 0;
  int height = 0;
};

bool IsSvgFile(const std::filesystem::path& file);

// The drawing at each of `sizes`, its aspect kept and centred, transparent around; read once and
// measured once for all of them. Fails with a line naming the file when it is missing, not SVG or
// broken, or a size is out of 1..kLargestDrawing. Unbounded in time and memory: a drawing from
// elsewhere is drawn in a process of its own (see drawing_process.h).
Result<std::vector<RgbaPixels>> RasteriseSvg(const std::filesystem::path& file,
                                             const std::vector<PixelSize>& sizes, SvgArea area);
Result<RgbaPixels> RasteriseSvg(const std::filesystem::path& file, int width, int height,
                                SvgArea area);

// The same as the bytes of PNG files; the same drawing and size always give the same bytes.
Result<std::vector<std::string>> RasteriseSvgToPng(const std::filesystem::path& file,
                                                   const std::vector<PixelSize>& sizes,
                                                   SvgArea area);
Result<std::string> RasteriseSvgToPng(const std::filesystem::path& file, int width, int height,
                                      SvgArea area);

}  // namespace tales::render
