#include "render/svg_picture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "render/png_file.h"

namespace tales::render {
namespace {

// Lengths in absolute units resolve as every browser does, whatever the machine's screen says.
constexpr double kDotsPerInch = 96;

struct ObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Takes the error and its text, which names the line where the file breaks.
std::string Message(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  if (error != nullptr) g_error_free(error);
  return text;
}

Failure Fault(const std::filesystem::path& file, const std::string& problem) {
  return {file.string() + ": " + problem};
}

// The document's own size in pixels: width and height, else its viewBox; false without either.
bool PageSize(RsvgHandle* handle, double& width, double& height) {
  double pixelsWide = 0, pixelsHigh = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &pixelsWide, &pixelsHigh)) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
    width = pixelsWide;
    height = pixelsHigh;
    return true;
  }
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength widthLength, heightLength;
  RsvgRectangle viewBox;
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &widthLength, &hasHeight, &heightLength,
                                       &hasViewBox, &viewBox);
  if (!hasViewBox || viewBox.width <= 0 || viewBox.height <= 0) return false;
  width = viewBox.width;
  height = viewBox.height;
  return true;
}

using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

// The drawing at width x height pixels with the part `shown` of its viewport filling the box.
Result<Surface> Render(RsvgHandle* handle, const RsvgRectangle& viewport,
                       const RsvgRectangle& shown, PixelSize size,
                       const std::filesystem::path& file) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return Fault(file, "no memory to draw it at " + std::to_string(size.width) + "x" +
                           std::to_string(size.height));
  std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
  double scale = std::min(size.width / shown.width, size.height / shown.height);
  cairo_translate(context.get(), size.width / 2.0 - scale * (shown.x + shown.width / 2),
                  size.height / 2.0 - scale * (shown.y + shown.height / 2));
  cairo_scale(context.get(), scale, scale);
  GError* error = nullptr;
  if (!rsvg_handle_render_document(handle, context.get(), &viewport, &error))
    return Fault(file, "cannot be drawn: " + Message(error));
  cairo_surface_flush(surface.get());
  return surface;
}

// A pixel this transparent does not count as painted.
constexpr std::uint32_t kFaintest = 16;
// How far, in pixels, what is painted may stay inside the measured box and still fill it.
constexpr double kSlack = 2;

struct PixelBox {
  int left, top, right, bottom;  // the last painted column and row included
};

std::optional<PixelBox> PaintedPixels(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  PixelBox box{width, height, -1, -1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t word;
      std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof word);
      if ((word >> 24) < kFaintest) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  if (box.right < 0) return std::nullopt;
  return box;
}

// What the drawing paints, in its own units, drawn at `size` as it will be shown. librsvg's ink
// rectangle counts shapes that show nothing (clear gradients, hidden paths); where it holds, the
// first drawing is the picture itself. Where it does not, the drawing is measured again, closer,
// until what it paints fills the box. The picture drawn last comes back in `drawn`.
Result<RsvgRectangle> PaintedArea(RsvgHandle* handle, const RsvgRectangle& viewport, PixelSize size,
                                  const std::filesystem::path& file, Surface& drawn) {
  GError* error = nullptr;
  RsvgRectangle ink, logical;
  if (!rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, &error))
    return Fault(file, "cannot be measured: " + Message(error));
  if (ink.width <= 0 || ink.height <= 0) return Fault(file, "draws nothing");
  RsvgRectangle shown = ink;
  constexpr int kMeasures = 4;
  for (int measure = 0; measure < kMeasures; ++measure) {
    Result<Surface> surface = Render(handle, viewport, shown, size, file);
    if (!surface) return surface.failure();
    drawn = std::move(*surface);
    const std::optional<PixelBox> painted = PaintedPixels(drawn.get());
    if (!painted) return Fault(file, "draws nothing");
    const double scale = std::min(size.width / shown.width, size.height / shown.height);
    const double left = size.width / 2.0 - scale * shown.width / 2;
    const double top = size.height / 2.0 - scale * shown.height / 2;
    const bool fills = painted->left <= left + kSlack && painted->top <= top + kSlack &&
                       painted->right + 1 >= left + scale * shown.width - kSlack &&
                       painted->bottom + 1 >= top + scale * shown.height - kSlack;
    if (fills) return shown;
    // Measured to the whole pixel on each side, so no painted edge is cut.
    shown = RsvgRectangle{
        shown.x + (painted->left - left) / scale, shown.y + (painted->top - top) / scale,
        (painted->right + 1 - painted->left) / scale, (painted->bottom + 1 - painted->top) / scale};
  }
  drawn.reset();
  return shown;
}

// Cairo keeps pixels as premultiplied native-endian ARGB words.
std::uint8_t Straight(std::uint32_t channel, std::uint32_t alpha) {
  return static_cast<std::uint8_t>(
      std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

RgbaPixels StraightPixels(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  RgbaPixels pixels{width, height, {}};
  pixels.bytes.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::uint8_t* out = pixels.bytes.data();
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x, out += 4) {
      std::uint32_t word;
      std::memcpy(&word, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof word);
      std::uint32_t alpha = word >> 24;
      if (alpha == 0) {
        std::fill_n(out, 4, std::uint8_t{0});
        continue;
      }
      out[0] = Straight((word >> 16) & 0xff, alpha);
      out[1] = Straight((word >> 8) & 0xff, alpha);
      out[2] = Straight(word & 0xff, alpha);
      out[3] = static_cast<std::uint8_t>(alpha);
    }
  }
  return pixels;
}

}  // namespace

bool IsSvgFile(const std::filesystem::path& file) {
  return file.extension() == ".svg";
}

Result<std::vector<RgbaPixels>> RasteriseSvg(const std::filesystem::path& file,
                                             const std::vector<PixelSize>& sizes, SvgArea area) {
  if (sizes.empty()) return Fault(file, "no size to draw it at");
  for (const PixelSize size : sizes)
    if (size.width < 1 || size.height < 1 || size.width > kLargestDrawing ||
        size.height > kLargestDrawing)
      return Fault(file, "cannot be drawn at " + std::to_string(size.width) + "x" +
                             std::to_string(size.height) + " pixels (1 to " +
                             std::to_string(kLargestDrawing) + " a side)");
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return Fault(file, "no such drawing");

  std::unique_ptr<GFile, ObjectUnref> source(g_file_new_for_path(file.c_str()));
  GError* loadError = nullptr;
  std::unique_ptr<RsvgHandle, ObjectUnref> handle(
      rsvg_handle_new_from_gfile_sync(source.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &loadError));
  if (handle == nullptr) return Fault(file, "not a readable SVG drawing: " + Message(loadError));
  rsvg_handle_set_dpi(handle.get(), kDotsPerInch);

  // The largest size is measured; the others are drawn with what it found.
  const std::size_t largest = static_cast<std::size_t>(
      std::max_element(sizes.begin(), sizes.end(),
                       [](PixelSize a, PixelSize b) {
                         return std::max(a.width, a.height) < std::max(b.width, b.height);
                       }) -
      sizes.begin());
  // The viewport the document is laid out in, and the part of it that fills the box.
  RsvgRectangle viewport{0, 0, static_cast<double>(sizes[largest].width),
                         static_cast<double>(sizes[largest].height)};
  bool sized = PageSize(handle.get(), viewport.width, viewport.height);
  RsvgRectangle shown = viewport;
  Surface measured;
  if (area == SvgArea::Ink || !sized) {
    Result<RsvgRectangle> painted =
        PaintedArea(handle.get(), viewport, sizes[largest], file, measured);
    if (!painted) return painted.failure();
    shown = *painted;
  }

  std::vector<RgbaPixels> pictures;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i == largest && measured != nullptr) {
      pictures.push_back(StraightPixels(measured.get()));
      continue;
    }
    Result<Surface> surface = Render(handle.get(), viewport, shown, sizes[i], file);
    if (!surface) return surface.failure();
    pictures.push_back(StraightPixels(surface->get()));
  }
  return pictures;
}

Result<RgbaPixels> RasteriseSvg(const std::filesystem::path& file, int width, int height,
                                SvgArea area) {
  Result<std::vector<RgbaPixels>> pictures = RasteriseSvg(file, {{width, height}}, area);
  if (!pictures) return pictures.failure();
  return std::move(pictures->front());
}

Result<std::vector<std::string>> RasteriseSvgToPng(const std::filesystem::path& file,
                                                   const std::vector<PixelSize>& sizes,
                                                   SvgArea area) {
  Result<std::vector<RgbaPixels>> pictures = RasteriseSvg(file, sizes, area);
  if (!pictures) return pictures.failure();
  std::vector<std::string> files;
  for (const RgbaPixels& pixels : *pictures) {
    files.push_back(
        EncodePngWithAlpha(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4));
    if (files.back().empty()) return Fault(file, "cannot be encoded as PNG");
  }
  return files;
}

Result<std::string> RasteriseSvgToPng(const std::filesystem::path& file, int width, int height,
                                      SvgArea area) {
  Result<std::vector<std::string>> files = RasteriseSvgToPng(file, {{width, height}}, area);
  if (!files) return files.failure();
  return std::move(files->front());
}

}  // namespace tales::render
