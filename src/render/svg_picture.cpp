#include "render/svg_picture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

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

// What the drawing paints, in its own units. librsvg's ink rectangle counts shapes that show
// nothing (clear gradients, hidden paths), so the drawing is drawn once small and its pixels
// tell; a pixel this transparent does not count.
constexpr int kMeasureSide = 512;
constexpr std::uint32_t kFaintest = 16;

Result<RsvgRectangle> PaintedArea(RsvgHandle* handle, const RsvgRectangle& viewport,
                                  const std::filesystem::path& file) {
  GError* error = nullptr;
  RsvgRectangle ink, logical;
  if (!rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, &error))
    return Fault(file, "cannot be measured: " + Message(error));
  if (ink.width <= 0 || ink.height <= 0) return Fault(file, "draws nothing");
  double scale = kMeasureSide / std::max(ink.width, ink.height);
  int width = static_cast<int>(std::ceil(ink.width * scale)) + 2;
  int height = static_cast<int>(std::ceil(ink.height * scale)) + 2;
  std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
  cairo_translate(context.get(), 1 - ink.x * scale, 1 - ink.y * scale);
  cairo_scale(context.get(), scale, scale);
  if (!rsvg_handle_render_document(handle, context.get(), &viewport, &error))
    return Fault(file, "cannot be drawn: " + Message(error));
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  int stride = cairo_image_surface_get_stride(surface.get());
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t word;
      std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof word);
      if ((word >> 24) < kFaintest) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (right < 0) return Fault(file, "draws nothing");
  // Measured to the whole pixel on each side, so no painted edge is cut.
  return RsvgRectangle{ink.x + (left - 1) / scale, ink.y + (top - 1) / scale,
                       (right - left + 1) / scale, (bottom - top + 1) / scale};
}

// Cairo keeps pixels as premultiplied native-endian ARGB words.
std::uint8_t Straight(std::uint32_t channel, std::uint32_t alpha) {
  return static_cast<std::uint8_t>(
      std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

}  // namespace

bool IsSvgFile(const std::filesystem::path& file) {
  return file.extension() == ".svg";
}

Result<RgbaPixels> RasteriseSvg(const std::filesystem::path& file, int width, int height,
                                SvgArea area) {
  if (width < 1 || height < 1 || width > kLargestDrawing || height > kLargestDrawing)
    return Fault(file, "cannot be drawn at " + std::to_string(width) + "x" +
                           std::to_string(height) + " pixels (1 to " +
                           std::to_string(kLargestDrawing) + " a side)");
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return Fault(file, "no such drawing");

  std::unique_ptr<GFile, ObjectUnref> source(g_file_new_for_path(file.c_str()));
  GError* loadError = nullptr;
  std::unique_ptr<RsvgHandle, ObjectUnref> handle(
      rsvg_handle_new_from_gfile_sync(source.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &loadError));
  if (handle == nullptr) return Fault(file, "not a readable SVG drawing: " + Message(loadError));
  rsvg_handle_set_dpi(handle.get(), kDotsPerInch);

  // The viewport the document is laid out in, and the part of it that fills the box.
  RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
  bool sized = PageSize(handle.get(), viewport.width, viewport.height);
  RsvgRectangle shown = viewport;
  if (area == SvgArea::Ink || !sized) {
    Result<RsvgRectangle> painted = PaintedArea(handle.get(), viewport, file);
    if (!painted) return painted.failure();
    shown = *painted;
  }

  std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    return Fault(file,
                 "no memory to draw it at " + std::to_string(width) + "x" + std::to_string(height));
  {
    std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
    double scale = std::min(width / shown.width, height / shown.height);
    cairo_translate(context.get(), width / 2.0 - scale * (shown.x + shown.width / 2),
                    height / 2.0 - scale * (shown.y + shown.height / 2));
    cairo_scale(context.get(), scale, scale);
    GError* renderError = nullptr;
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &renderError))
      return Fault(file, "cannot be drawn: " + Message(renderError));
  }
  cairo_surface_flush(surface.get());

  RgbaPixels pixels{width, height, {}};
  pixels.bytes.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  int stride = cairo_image_surface_get_stride(surface.get());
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

Result<std::string> RasteriseSvgToPng(const std::filesystem::path& file, int width, int height,
                                      SvgArea area) {
  Result<RgbaPixels> pixels = RasteriseSvg(file, width, height, area);
  if (!pixels) return pixels.failure();
  std::string bytes = EncodePngWithAlpha(pixels->bytes.data(), width, height, width * 4);
  if (bytes.empty()) return Fault(file, "cannot be encoded as PNG");
  return bytes;
}

}  // namespace tales::render
