#pragma once
// What an SVG drawing may hold before it is drawn: librsvg has no bound of its own, and a few
// kilobytes can ask it for minutes of text layout or gigabytes of pictures.

#include <cstddef>
#include <filesystem>

#include "base/errors.h"

namespace tales::render {

struct SvgBounds {
  std::size_t fileBytes = std::size_t{16} << 20;
  // The largest clip art has some 13,000 elements and 1,100 letters of text.
  std::size_t elements = 50'000;
  std::size_t textCharacters = 4'000;  // inside <text>, entities counted as they expand
};

// Reads the document through once, entities expanded, and fails naming the file when it holds more
// than the bounds allow. Nothing outside the file is read: no external entity, no DTD, no network.
Result<void> CheckSvgBounds(const std::filesystem::path& file, const SvgBounds& bounds = {});

// From here on this process's XML parser reads no file or address an entity or DTD names, for
// librsvg as well as for the check above.
void RefuseOutsideEntities();

}  // namespace tales::render
