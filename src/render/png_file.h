#pragma once
// Pictures of the screen and of drawings as PNG files that say they were made here, so that
// writing one again replaces only a picture of our own and never a file the user put there.

#include <cstdint>
#include <filesystem>
#include <string>

namespace tales {

// Encodes rows of 8-bit RGB pixels (`pitch` bytes apart) as PNG with the maker's text chunk.
// Returns an empty string when libpng refuses.
std::string EncodePng(const std::uint8_t* rgb, int width, int height, int pitch);
// The same for rows of 8-bit RGBA pixels, the alpha not premultiplied.
std::string EncodePngWithAlpha(const std::uint8_t* rgba, int width, int height, int pitch);

// True when `file` is a PNG file that EncodePng made.
bool IsOurPicture(const std::filesystem::path& file);

}  // namespace tales
