// A picture of a 1280x720 screen showing the fir tree scene, as a share button takes it: the
// drawn frame read back as RGB and encoded as PNG, against libpng writing the same pixels to
// memory by itself, with the same filters and compression it picks by default.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/all_types.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "median_times.h"
#include "render/renderer.h"
#include "render/screen_capture.h"
#include "support/world.h"

namespace tales {
namespace {

// The tree scene, drawn once into an off-screen picture of the design screen.
struct DrawnScreen {
  DrawnScreen() {
    app::RegisterAllTypes();
    const std::filesystem::path scene =
        std::filesystem::path(TALES_SOURCE_DIR) / "content/books/Games-Tree/Tree.json";
    world.engine.RegisterScene({"Tree", "Books/Games-Tree", scene});
    world.engine.LoadSceneNow("Tree");
    world.Step(2);
    picture.Draw(world.engine);
  }
  testing::World world;
  OffscreenRenderer picture{1280, 720};
};

DrawnScreen& Screen() {
  static DrawnScreen screen;
  return screen;
}

void OurCapture(benchmark::State& state) {
  const OffscreenRenderer& picture = Screen().picture;
  std::size_t bytes = 0;
  for (auto _ : state) {
    Result<RgbPicture> pixels = picture.ReadPixels();
    Result<std::string> png = EncodeRgbPng(*pixels);
    bytes = png->size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["png_kib"] = static_cast<double>(bytes) / 1024;
}

void WriteToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// libpng's own write, rows handed over as they lie in the already read picture.
bool LibpngWrite(const RgbPicture& picture, std::string& out) {
  out.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, WriteToString, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, picture.pixels.data() + static_cast<std::size_t>(y) * picture.width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

void LibpngDirect(benchmark::State& state) {
  const Result<RgbPicture> pixels = Screen().picture.ReadPixels();
  std::string png;
  for (auto _ : state) {
    if (!LibpngWrite(*pixels, png)) state.SkipWithError("libpng refused");
    benchmark::DoNotOptimize(png.data());
  }
  const std::size_t bytes = png.size();
  state.counters["png_kib"] = static_cast<double>(bytes) / 1024;
}

// What the share button's routine asks of the headless service: draw, read, encode.
void DrawReadEncode(benchmark::State& state) {
  std::shared_ptr<ScreenCapture> capture = MakeOffscreenScreenCapture();
  Engine& engine = Screen().world.engine;
  engine.screen = {1280, 720};
  for (auto _ : state) {
    Result<RgbPicture> pixels = capture->ReadScreen(engine);
    Result<std::string> png = capture->EncodePng(*pixels);
    benchmark::DoNotOptimize(png->size());
  }
}

}  // namespace
}  // namespace tales

int main(int argc, char** argv) {
  using namespace tales;
  benchmark::RegisterBenchmark("our_capture", OurCapture)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("libpng_direct", LibpngDirect)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("draw_read_encode", DrawReadEncode)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  if (times.seconds.contains("our_capture") && times.seconds.contains("libpng_direct"))
    std::printf("capture and encode / libpng alone: %.2f (aim: at most 1.5)\n",
                times.seconds["our_capture"] / times.seconds["libpng_direct"]);
  benchmark::Shutdown();
  return 0;
}
