#pragma once
// PNG pictures for the drawing tests, read and written with SDL_image like the application's.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <vector>

namespace tales::testing {

struct Pixel {
  int r = 0, g = 0, b = 0;
  friend bool operator==(Pixel, Pixel) = default;
  friend void PrintTo(Pixel p, std::ostream* out) {
    *out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
  }
};

// Within `tolerance` on every channel, for colours that went through blending.
bool Near(Pixel a, Pixel b, int tolerance = 2);

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // rows from the top

  Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Throws std::runtime_error when the file is not a picture.
Picture LoadPicture(const std::filesystem::path& file);
// A picture of one colour.
void WritePicture(const std::filesystem::path& file, int width, int height, Pixel color);

}  // namespace tales::testing
