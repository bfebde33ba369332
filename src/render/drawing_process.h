#pragma once
// SVG drawings drawn in a process of their own, the program "tales-draw" beside this one (in
// PREFIX/lib/tales once installed), bounded
// in time and memory as well as in what the drawing may hold (see svg_bounds.h): however a
// drawing is made, the caller gets its pictures or an error naming the file in time.

#include <cstddef>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "base/errors.h"
#include "render/svg_picture.h"

namespace tales::render {

inline constexpr const char* kDrawingProgram = "tales-draw";

struct DrawingLimits {
  double seconds = 20;
  std::size_t memoryMiB = 1024;  // of the drawing process's address space
};

// The drawing as PNG files at each of `sizes` (see RasteriseSvgToPng). A request to `stop` ends
// the drawing process and fails.
Result<std::vector<std::string>> DrawSvgApart(const std::filesystem::path& file,
                                              const std::vector<PixelSize>& sizes, SvgArea area,
                                              const DrawingLimits& limits = {},
                                              std::stop_token stop = {});

// The drawing program's side: draws what `words` (after the program's name) ask for and writes
// the pictures to `out`, each after its length in 8 bytes, least significant first. Its
// exit status.
int RunDrawingProgram(const std::vector<std::string>& words, int out);

}  // namespace tales::render
