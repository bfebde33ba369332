// SVG drawings as the texture cache and the packer rasterise them, at a small size, by their page
// and by what they paint.
#include <cstdint>

#include "fuzz_input.h"
#include "render/svg_picture.h"

// Fontconfig and cairo, which librsvg draws with, keep their caches for the whole process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libcairo\n";
}

namespace {

// The entry point every drawing goes through; one place to change where it leads.
void Rasterise(const std::filesystem::path& file) {
  for (auto area : {tales::render::SvgArea::Page, tales::render::SvgArea::Ink})
    (void)tales::render::RasteriseSvg(file, 48, 32, area);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Rasterise(tales::fuzz::AsFile(data, size, "drawing.svg"));
  return 0;
}
