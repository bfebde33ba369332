// Drawings are drawn in a process of their own: whatever a drawing holds, the caller gets its
// pictures or an error naming the file, in bounded time and memory, and nothing outside the
// drawing's folder is read.

#include "render/drawing_process.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/picture.h"
#include "support/temp_dir.h"

namespace tales::render {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::TempDir;
using testing::WriteFile;

// Each test hands DrawSvgApart an SVG file and judges the Result by its PNG bytes or by its error
// text. PaintOf turns a returned PNG into counts, which tell an empty picture from a painted one
// and red from other paint. HugeBlackPng and Base64 together make a picture that travels inside
// the drawing itself, as a data address. The tests share no state: those that write drawings do so
// in a TempDir of their own.
constexpr const char* kOpen =
    R"(<svg xmlns="http://www.w3.org/2000/svg" )"
    R"(xmlns:xlink="http://www.w3.org/1999/xlink" )"
    R"(xmlns:xi="http://www.w3.org/2001/XInclude" width="40" height="40">)";

// How many pixels of a PNG show some paint, and how many of those are red.
struct Paint {
  int painted = 0, red = 0;
};

// A PNG that cannot be read marks the test as failed and gives zero counts. Zeros alone would
// satisfy the tests that expect no paint, so the expectation on `loaded` must stay.
Paint PaintOf(const std::string& png) {
  SDL_RWops* bytes = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  SDL_Surface* loaded = IMG_LoadPNG_RW(bytes);
  // IMG_LoadPNG_RW leaves its stream open, and the surface holds its own pixels, so the stream can
  // be closed before they are used.
  SDL_RWclose(bytes);
  EXPECT_NE(loaded, nullptr);
  Paint paint;
  if (loaded == nullptr) return paint;
  // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, which the
  // indices 0 to 3 below rely on.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      // Rows are stepped by the pitch, since a surface's rows may be longer than its width times
      // four bytes.
      const std::uint8_t* p = pixels + y * surface->pitch + x * 4;
      // Only wholly transparent pixels count as unpainted; a faint edge is paint.
      if (p[3] == 0) continue;
      ++paint.painted;
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++paint.red;
    }
  SDL_FreeSurface(surface);
  return paint;
}

// A PNG of width x height black pixels, one bit each, so that it is small on the disk and large
// once unpacked.
std::string HugeBlackPng(int width, int height) {
  // Builds one PNG chunk: length, type, data, checksum. The length counts the data alone while the
  // checksum covers the type too, so the empty IEND has length 0 and still a checksum over its
  // four letters.
  auto chunk = [](const std::string& type, const std::string& data) {
    std::string out;
    for (int shift : {24, 16, 8, 0})
      out += static_cast<char>((data.size() >> shift) & 0xff);
    std::string body = type + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    out += body;
    for (int shift : {24, 16, 8, 0})
      out += static_cast<char>((crc >> shift) & 0xff);
    return out;
  };
  std::string header;
  for (int value : {width, height})
    for (int shift : {24, 16, 8, 0})
      header += static_cast<char>((value >> shift) & 0xff);
  // The length is given because the text holds zero bytes, at the first of which a plain literal
  // would end.
  header += std::string("\x01\x00\x00\x00\x00", 5);  // one bit a pixel, grey
  // Every row is a filter byte, 0 for none, and then its pixels packed eight to a byte, rounded
  // up. A width of 20000 takes 1 + 2500 bytes, so 20000 rows make about 50 MB of zeros, which
  // compress very well.
  const std::string raw(static_cast<std::size_t>(height) * (1 + (width + 7) / 8), '\0');
  // compressBound gives room for the worst case; compress2 then puts the true length into
  // packedSize, and the string is cut to it.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) +
         chunk("IEND", "");
}

std::string Base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes become 24 bits, read as four digits of six bits. The casts keep bytes above 0x7f
    // from spreading their sign over the others. A lone 'M' (0x4d) gives digits 19 and 16 and two
    // fillers: "TQ==".
    std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

TEST(DrawingApart, BothSizesComeFromOneDrawingAndMatchTheDrawingInProcess) {
  const fs::path ladybug = "/usr/share/openclipart/svg/animals/bugs/ladybug_01.svg";
  const Result<std::vector<std::string>> apart =
      DrawSvgApart(ladybug, {{72, 72}, {144, 144}}, SvgArea::Ink);
  ASSERT_TRUE(apart) << apart.error();
  const Result<std::vector<std::string>> here =
      RasteriseSvgToPng(ladybug, {{72, 72}, {144, 144}}, SvgArea::Ink);
  ASSERT_TRUE(here) << here.error();
  EXPECT_EQ(*apart, *here);
  // Two equally empty pictures would pass the comparison above, so each must also show something.
  for (const std::string& png : *apart)
    EXPECT_GT(PaintOf(png).painted, 0);
}

TEST(DrawingApart, WhatADrawingAsksBeyondItsBoundsEndsInAnErrorNamingTheFile) {
  TempDir dir;
  // Used a hundred times, this makes 30,000 letters out of some 300 characters of references, so
  // the bound on text has to hold for what the entities expand to.
  const std::string entity(300, 'A');
  std::string entities;
  for (int i = 0; i < 100; ++i)
    entities += "&e;";
  // `many` passes the bound on elements in only 240 KB. `slow` has far fewer elements, but each is
  // a large blurred square, so time is what runs out.
  std::string many, slow;
  for (int i = 0; i < 60'000; ++i)
    many += "<g/>";
  for (int i = 0; i < 5'000; ++i)
    slow += R"(<rect x=")" + std::to_string(i % 50) +
            R"(" width="900" height="900" )"
            R"svg(filter="url(#b)" fill="#336699"/>)svg";
  struct Case {
    std::string name, drawing;
    DrawingLimits limits;
    std::string error;
  };
  // Each case goes past one bound. The 17 MiB of the last are spaces in a comment, which add bytes
  // but no elements or letters.
  const Case cases[] = {
      {"one entity used a hundred times",
       R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY e ")" + entity + R"(">]>)" + kOpen +
           "<text y=\"20\">" + entities + "</text></svg>",
       {},
       "has more than 4000 letters of text"},
      {"a long text",
       std::string(kOpen) + "<text y=\"20\">" + std::string(100'000, 'x') + "</text></svg>",
       {},
       "has more than 4000 letters of text"},
      {"too many elements", std::string(kOpen) + many + "</svg>", {}, "more than 50000 elements"},
      {"a drawing that takes minutes",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000"><defs>)"
       R"(<filter id="b"><feGaussianBlur stdDeviation="40"/></filter></defs>)" +
           slow + "</svg>",
       {.seconds = 1},
       "took more than 1 s to draw and was stopped"},
      {"a file too large",
       std::string(kOpen) + "<!--" + std::string(17 << 20, ' ') + "--></svg>",
       {},
       "bytes; a drawing may have at most"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "drawing.svg";
    WriteFile(file, c.drawing);
    const Result<std::vector<std::string>> drawn =
        DrawSvgApart(file, {{200, 200}}, SvgArea::Page, c.limits);
    ASSERT_FALSE(drawn);
    // rfind from position 0 matches only at the very start, so this checks that the error begins
    // with the file's path.
    EXPECT_EQ(drawn.error().rfind(file.string() + ": ", 0), 0u) << drawn.error();
    EXPECT_THAT(drawn.error(), HasSubstr(c.error));
  }
}

TEST(DrawingApart, APictureThatWouldTakeGigabytesIsLeftOutWithinTheMemoryBound) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's build draws without a bound on memory";
#endif
  TempDir dir;
  // 20000 x 20000 pixels: 1.6 GB once unpacked, some 50 KB in the file.
  WriteFile(dir / "huge.svg",
            std::string(kOpen) +
                R"(<image width="40" height="40" xlink:href="data:image/png;base64,)" +
                Base64(HugeBlackPng(20'000, 20'000)) + R"("/></svg>)");
  const Result<std::vector<std::string>> drawn =
      DrawSvgApart(dir / "huge.svg", {{40, 40}}, SvgArea::Page, {.memoryMiB = 512});
  // Both endings are allowed. The page holds nothing but the black picture, so one painted pixel
  // would mean that it had been unpacked and drawn.
  if (drawn) {
    EXPECT_EQ(PaintOf(drawn->front()).painted, 0);
  } else {
    EXPECT_THAT(drawn.error(), HasSubstr((dir / "huge.svg").string()));
  }
}

TEST(DrawingApart, NothingOutsideTheDrawingsFolderIsRead) {
  TempDir dir;
  const fs::path inside = dir / "book", outside = dir / "elsewhere";
  const std::string red = R"(<rect width="40" height="40" fill="#ff0000"/>)";
  // Both folders get the same red files, so that a difference between the two drawings below can
  // come only from where the files lie.
  for (const fs::path& folder : {inside, outside}) {
    fs::create_directories(folder);
    testing::WritePicture(folder / "red.png", 4, 4, {255, 0, 0});
    WriteFile(folder / "red.xml", red);
    WriteFile(folder / "red.svg",
              std::string(kOpen) + R"(<rect id="r" width="40" height="40" fill="#ff0000"/></svg>)");
    WriteFile(folder / "red.css", "rect { fill: #ff0000; }");
  }
  // Each drawing names the folder of its red file twice, as it is reached from the drawing
  // (`up`) and as an absolute path (`path`): outside, nothing of it shows; inside the drawing's
  // own folder it shows red, so the fixture would see a read.
  using Make = std::function<std::string(const std::string& up, const std::string& path)>;
  auto image = [](const std::string& link) {
    return std::string(kOpen) + R"(<image width="40" height="40" xlink:href=")" + link +
           R"("/></svg>)";
  };
  struct Case {
    std::string name;
    Make drawing;
    // False leaves out the second half of the check, the one that expects red from the drawing's
    // own folder.
    bool readsInside;
  };
  const Case cases[] = {
      {"a picture by its relative path", [&](auto& up, auto&) { return image(up + "/red.png"); },
       true},
      {"a picture by its file address",
       [&](auto&, auto& path) { return image("file://" + path + "/red.png"); }, true},
      {"a picture by its absolute path",
       [&](auto&, auto& path) { return image(path + "/red.png"); }, true},
      {"an external entity",
       [](auto&, auto& path) {
         return R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY r SYSTEM ")" + path +
                R"(/red.xml">]>)" + kOpen + "&r;</svg>";
       },
       false},
      {"an inclusion",
       [](auto& up, auto&) {
         return std::string(kOpen) + R"(<xi:include href=")" + up +
                R"(/red.xml" parse="xml"/></svg>)";
       },
       true},
      {"a use of another file",
       [](auto& up, auto&) {
         return std::string(kOpen) + R"(<use xlink:href=")" + up + R"(/red.svg#r"/></svg>)";
       },
       true},
      {"a style sheet",
       [](auto& up, auto&) {
         return R"(<?xml-stylesheet type="text/css" href=")" + up + R"(/red.css"?>)" +
                std::string(kOpen) + R"(<rect width="40" height="40"/></svg>)";
       },
       true},
      {"an imported style",
       [](auto& up, auto&) {
         return std::string(kOpen) + "<style>@import url(" + up +
                R"(/red.css);</style><rect width="40" height="40"/></svg>)";
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(inside / "away.svg", c.drawing("../elsewhere", outside.string()));
    const Result<std::vector<std::string>> away =
        DrawSvgApart(inside / "away.svg", {{40, 40}}, SvgArea::Page);
    if (away) {
      // Red is counted, not paint: the style cases have a rectangle of their own, which is painted
      // black when no sheet reaches it.
      EXPECT_EQ(PaintOf(away->front()).red, 0);
    } else {
      EXPECT_THAT(away.error(), HasSubstr((inside / "away.svg").string()));
    }
    if (!c.readsInside) continue;
    WriteFile(inside / "home.svg", c.drawing(".", inside.string()));
    const Result<std::vector<std::string>> home =
        DrawSvgApart(inside / "home.svg", {{40, 40}}, SvgArea::Page);
    ASSERT_TRUE(home) << home.error();
    // The red covers the whole 40 x 40 page, so every one of the 1600 pixels must show it.
    EXPECT_EQ(PaintOf(home->front()).red, 40 * 40);
  }
}

}  // namespace
}  // namespace tales::render
