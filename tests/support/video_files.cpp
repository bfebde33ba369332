/*
 * Makes media fixtures by running ffmpeg, by putting PNG bytes together, or by altering the bytes
 * of a finished file. A numbered frame carries its number in base 8, the low digit in red and the
 * high digit in green. The ffmpeg expressions in MakeNumberedVideo are the writing side;
 * NumberedColor, FrameOfColor and ToneAt are the reading side. A change to one side must be made
 * in the other, or tests will misread the frames and tones.
 */
#include "support/video_files.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "support/program.h"

namespace tales::testing {
namespace {

// Eight levels in red and eight in green tell 64 frames apart. Levels lie 32 apart, more than
// twice the tolerance of 10, so a pixel cannot match two of them.
constexpr int kColourSteps = 8;
constexpr int kStep = 32;
constexpr int kBlue = 200;
// What lossy colour conversion may move a channel by.
constexpr int kColourTolerance = 10;
constexpr int kLowestTone = 300;
constexpr int kToneRise = 200;

void RunFfmpeg(std::vector<std::string> arguments) {
  // With -y ffmpeg overwrites an existing file instead of asking, and the log level keeps the
  // error text down to what went wrong.
  arguments.insert(arguments.begin(), {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y"});
  ProgramResult result = RunProgram(arguments);
  if (result.exitCode != 0) throw std::runtime_error("ffmpeg failed: " + result.err);
}

}  // namespace

void MakeNumberedVideo(const std::filesystem::path& file, const NumberedVideo& video) {
  // 60 frames at 25 a second last 2.4 seconds; pictures and sound both get this length.
  const std::string seconds =
      std::to_string(static_cast<double>(video.frames) / kNumberedFramesPerSecond);
  // The planar RGB format lets geq set red, green and blue directly. Its literals 8, 32, 16 and
  // 200 repeat the numbers behind NumberedColor. The commas inside mod are escaped because a bare
  // one would separate filters.
  const std::string pictures =
      "color=c=black:s=" + std::to_string(video.width) + "x" + std::to_string(video.height) +
      ":r=" + std::to_string(kNumberedFramesPerSecond) + ":d=" + seconds +
      ",format=gbrp,geq=r='mod(N\\,8)*32+16':g='mod(floor(N/8)\\,8)*32+16':b='200'";
  std::vector<std::string> arguments = {"-f", "lavfi", "-i", pictures};
  if (video.withSound && video.toneStepSeconds > 0) {
    // The pitch of ToneAt, at half the loudest level so encoding never clips it.
    const std::string step = std::to_string(video.toneStepSeconds);
    arguments.insert(arguments.end(), {"-f", "lavfi", "-i",
                                       "aevalsrc=0.5*sin(2*PI*(" + std::to_string(kLowestTone) +
                                           "+" + std::to_string(kToneRise) + "*floor(t/" + step +
                                           "))*t):s=48000:d=" + seconds});
  } else if (video.withSound) {
    arguments.insert(arguments.end(), {"-f", "lavfi", "-i",
                                       "sine=frequency=440:sample_rate=48000:duration=" + seconds});
  }
  arguments.insert(arguments.end(),
                   {"-g", std::to_string(video.keyEvery), "-pix_fmt", "yuv420p", "-threads", "1"});
  // A count of frames would end the sound early too; the pictures' source already ends there.
  if (!video.withSound)
    arguments.insert(arguments.end(), {"-frames:v", std::to_string(video.frames)});
  // Both codecs run lossless, so colour conversion is what shifts the channels. For mp4, -bf 2
  // allows B-frames, so frames may be stored in another order than they are shown.
  if (video.container == "mp4")
    arguments.insert(arguments.end(), {"-c:v", "libx264", "-qp", "0", "-bf", "2"});
  else
    arguments.insert(arguments.end(), {"-c:v", "libvpx-vp9", "-lossless", "1"});
  if (video.withSound)
    arguments.insert(arguments.end(), {"-c:a", video.container == "mp4" ? "aac" : "libopus"});
  arguments.push_back(file.string());
  RunFfmpeg(arguments);
}

void MakeFramelessVideo(const std::filesystem::path& file) {
  RunFfmpeg({"-f", "lavfi", "-i", "color=c=black:s=64x36:d=1", "-frames:v", "0", "-c:v", "libx264",
             "-f", "mp4", file.string()});
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened also reads as empty, so this catches both cases.
  if (bytes.empty()) throw std::runtime_error(file.string() + ": nothing in it");
  return bytes;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  // Without the flush, a failure to write buffered bytes would only happen in the destructor,
  // unnoticed.
  if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
}

void CopyCutShort(const std::filesystem::path& from, const std::filesystem::path& to,
                  double share) {
  std::string bytes = ReadBytes(from);
  // Rounds down: half of 1001 bytes keeps 500. The share should lie between 0 and 1, as a larger
  // one would pad with zero bytes.
  bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * share));
  WriteBytes(to, bytes);
}

void MakeSoundFile(const std::filesystem::path& file) {
  RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-f", "wav", file.string()});
}

void MakePictureFile(const std::filesystem::path& file) {
  const bool jpeg = file.extension() == ".jpg";
  RunFfmpeg({"-f", "lavfi", "-i", "color=c=blue:s=64x36", "-frames:v", "1", "-f", "image2", "-c:v",
             jpeg ? "mjpeg" : "png", "-pix_fmt", jpeg ? "yuvj420p" : "rgb24", file.string()});
}

namespace {

// PNG stores numbers with the highest byte first: 258 becomes the bytes 0, 0, 1, 2.
std::string BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// CRC-32 as PNG uses it, one bit at a time. Subtracting the low bit from 0 gives all ones or all
// zeros, so the polynomial is mixed in only when that bit was set.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string PngChunk(std::string_view type, const std::string& data) {
  std::string typed = std::string(type) + data;
  // The length counts the data alone, while the checksum covers the type as well.
  return BigEndian(static_cast<std::uint32_t>(data.size())) + typed + BigEndian(Crc32(typed));
}

}  // namespace

void MakeHugePictureHead(const std::filesystem::path& file, int side) {
  const auto size = static_cast<std::uint32_t>(side);
  // 8-bit grey; one stored (uncompressed) deflate block holding the first row.
  std::string header = BigEndian(size) + BigEndian(size) + std::string("\x08\x00\x00\x00\x00", 5);
  // One filter byte comes before the row's grey bytes, so a side of 1000 makes a row of 1001. The
  // count must fit in 16 bits, as two bytes of it are written.
  const std::uint32_t row = size + 1;
  std::string pixels = "\x78\x01\x00";
  pixels += static_cast<char>(row & 0xff);
  pixels += static_cast<char>(row >> 8);
  pixels += static_cast<char>(~row & 0xff);
  pixels += static_cast<char>((~row >> 8) & 0xff);
  pixels += std::string(row, '\0');
  WriteBytes(file, "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + PngChunk("IDAT", pixels) +
                       PngChunk("IEND", ""));
}

void ZeroTimeScale(const std::filesystem::path& file) {
  std::string bytes = ReadBytes(file);
  // The movie's and the track's header: a version byte, three of flags, two times of 4 bytes
  // (8 from version 1), then the time scale.
  for (const char* box : {"mvhd", "mdhd"}) {
    const auto at = bytes.find(box);
    if (at == std::string::npos) throw std::runtime_error(file.string() + ": no " + box);
    // The match is at the box's four-letter name, so the version byte follows at 4 and the times
    // begin at 8. The scale is then at 16 for version 0 and at 24 for version 1.
    const std::size_t scale = at + 8 + (bytes[at + 4] == 1 ? 16 : 8);
    // Four bytes replace four, so the file keeps its length and the box sizes still hold.
    bytes.replace(scale, 4, 4, '\0');
  }
  WriteBytes(file, bytes);
}

double ToneAt(double seconds, double stepSeconds) {
  // With steps of 2 seconds, second 5 lies in step 2 and gives 300 + 2 * 200 = 700 Hz. The step
  // must be above zero.
  return kLowestTone + kToneRise * std::floor(seconds / stepSeconds);
}

Pixel NumberedColor(int frame) {
  // Frame 13 is 1 * 8 + 5, so red is 5 * 32 + 16 = 176 and green 1 * 32 + 16 = 48. Frame 64 has
  // the colour of frame 0 again.
  return {(frame % kColourSteps) * kStep + 16, ((frame / kColourSteps) % kColourSteps) * kStep + 16,
          kBlue};
}

int FrameOfColor(Pixel pixel) {
  for (int frame = 0; frame < kColourSteps * kColourSteps; ++frame)
    if (Near(pixel, NumberedColor(frame), kColourTolerance)) return frame;
  return -1;
}

}  // namespace tales::testing
