#include "render/png_file.h"

#include <png.h>
#include <zlib.h>

#include <fstream>

namespace tales {
namespace {

constexpr std::size_t kSignature = 8;
constexpr std::size_t kHeaderChunk = 25;  // length, type, 13 bytes of data, CRC
constexpr std::string_view kMaker = "Software\0tales";

void AppendBigEndian(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}

// The text chunk "Software: tales", whole.
std::string MakerChunk() {
  std::string body = "tEXt";
  body.append(kMaker);
  std::string chunk;
  AppendBigEndian(chunk, static_cast<std::uint32_t>(kMaker.size()));
  chunk += body;
  AppendBigEndian(chunk, static_cast<std::uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
  return chunk;
}

// PNG_FORMAT_RGB or PNG_FORMAT_RGBA rows, with the maker's chunk.
std::string Encode(const std::uint8_t* pixels, int width, int height, int pitch,
                   png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // One pass into room for the largest result, rather than a pass to learn the size first: the
  // rows with their filter bytes as zlib may leave them at worst, and the chunks around them.
  const int channels = format == PNG_FORMAT_RGBA ? 4 : 3;
  const uLong rows = static_cast<uLong>(width * channels + 1) * static_cast<uLong>(height);
  const uLong packed = compressBound(rows);
  png_alloc_size_t size = packed + packed / 8192 * 12 + 1024;
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, pitch, nullptr)) return {};
  bytes.resize(size);
  // The maker's chunk goes right after the header, where IsOurPicture looks for it.
  bytes.insert(kSignature + kHeaderChunk, MakerChunk());
  return bytes;
}

}  // namespace

std::string EncodePng(const std::uint8_t* rgb, int width, int height, int pitch) {
  return Encode(rgb, width, height, pitch, PNG_FORMAT_RGB);
}

std::string EncodePngWithAlpha(const std::uint8_t* rgba, int width, int height, int pitch) {
  return Encode(rgba, width, height, pitch, PNG_FORMAT_RGBA);
}

bool IsOurPicture(const std::filesystem::path& file) {
  std::string expected = MakerChunk();
  std::string start(kSignature + kHeaderChunk + expected.size(), '\0');
  std::ifstream in(file, std::ios::binary);
  if (!in.read(start.data(), static_cast<std::streamsize>(start.size()))) return false;
  return start.compare(0, kSignature, "\x89PNG\r\n\x1a\n") == 0 &&
         start.compare(kSignature + kHeaderChunk, expected.size(), expected) == 0;
}

}  // namespace tales
