/*
 * Works out how long a WAV or Ogg Vorbis file plays from its headers, without decoding the sound.
 * ClipLength is the cached entry; on a miss ReadClipLength picks the format by its magic bytes and
 * hands over to WavLength or OggLength, which give a length or a problem text for the log.
 * WavWithinItsFile is separate: it returns a WAV's bytes with sizes cut to what the file holds.
 */
#include "sound/clip_length.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "base/log.h"

namespace tales::sound {
namespace {

// Bounds on what is read: chunks walked in a WAV file, and the tail searched for the last page
// of an Ogg stream (a page is at most 65,307 bytes).
constexpr int kMaxWavChunks = 64;
constexpr std::size_t kOggTail = 65536 + 27 + 255;
// A page header of 27 bytes, a segment table of up to 255 and the 30-byte Vorbis identification
// packet.
constexpr std::size_t kOggHead = 27 + 255 + 30;

// Built byte by byte, so neither the machine's byte order nor the alignment matters: 44 AC 00 00
// in hex gives 44100.
std::uint32_t Le32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

std::uint64_t Le64(const unsigned char* bytes) {
  return std::uint64_t{Le32(bytes)} | std::uint64_t{Le32(bytes + 4)} << 32;
}

bool ReadAt(std::ifstream& in, std::uint64_t offset, unsigned char* into, std::size_t count) {
  // An earlier short read leaves the stream failed, and the seek would then fail too.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
  return static_cast<std::size_t>(in.gcount()) == count;
}

std::optional<double> WavLength(std::ifstream& in, std::uint64_t size, std::string& problem) {
  std::uint32_t byteRate = 0;
  // Chunks begin after "RIFF", the size and "WAVE". The loop's at + 8 <= size also keeps size -
  // (at + 8) from wrapping below zero.
  std::uint64_t at = 12;
  for (int chunk = 0; chunk < kMaxWavChunks && at + 8 <= size; ++chunk) {
    unsigned char header[8];
    if (!ReadAt(in, at, header, 8)) break;
    std::uint64_t length = Le32(header + 4);
    if (std::memcmp(header, "fmt ", 4) == 0) {
      unsigned char format[16];
      if (length < 16 || !ReadAt(in, at + 8, format, 16)) break;
      byteRate = Le32(format + 8);
    } else if (std::memcmp(header, "data", 4) == 0) {
      // Also the case when the data chunk comes before any format chunk.
      if (byteRate == 0) {
        problem = "its format says no bytes per second";
        return std::nullopt;
      }
      // A file cut short, or written by a recorder that never set the size, ends at its end.
      length = std::min(length, size - (at + 8));
      // 352800 bytes at 176400 bytes per second give 2 seconds.
      return static_cast<double>(length) / byteRate;
    }
    // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  problem = "it has no readable format and data";
  return std::nullopt;
}

std::optional<double> OggLength(std::ifstream& in, std::uint64_t size, std::string& problem) {
  std::array<unsigned char, kOggHead> head{};
  std::size_t headSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, kOggHead));
  if (!ReadAt(in, 0, head.data(), headSize) || headSize < 27) {
    problem = "it is cut short";
    return std::nullopt;
  }
  // Byte 26 counts the segment table's entries, and the first packet follows the table: with one
  // entry it starts at 28.
  std::size_t packet = 27 + std::size_t{head[26]};
  if (packet + 16 > headSize || head[packet] != 1 ||
      std::memcmp(&head[packet + 1], "vorbis", 6) != 0) {
    problem = "it is not an Ogg Vorbis stream";
    return std::nullopt;
  }
  // Remembered so that the search at the end skips pages of other streams in the file.
  std::uint32_t serial = Le32(&head[14]);
  std::uint32_t rate = Le32(&head[packet + 12]);
  if (rate == 0) {
    problem = "its sample rate is 0";
    return std::nullopt;
  }
  std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, kOggTail));
  std::vector<unsigned char> tail(tailSize);
  if (!ReadAt(in, size - tailSize, tail.data(), tailSize)) {
    problem = "it cannot be read";
    return std::nullopt;
  }
  // The last page of the stream carries the number of samples played by its end.
  for (std::size_t at = tailSize >= 27 ? tailSize - 27 + 1 : 0; at-- > 0;) {
    const unsigned char* page = &tail[at];
    if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0 || Le32(page + 14) != serial) continue;
    std::uint64_t granule = Le64(page + 6);
    // All bits set means that no packet ends on this page, so it carries no position; an earlier
    // page has to serve.
    if (granule == ~std::uint64_t{0}) continue;
    // 441000 samples at a rate of 44100 give 10 seconds.
    return static_cast<double>(granule) / rate;
  }
  problem = "its last page cannot be found";
  return std::nullopt;
}

void PutLe32(unsigned char* bytes, std::uint64_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

// Returns an empty string for a file that cannot be read or is not a WAV. The file itself is not
// changed.
std::string WavWithinItsFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return {};
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  const std::uint64_t size = bytes.size();
  // The RIFF size leaves out its own first 8 bytes, so a 1044-byte file may claim 1036 at most.
  PutLe32(data + 4, std::min<std::uint64_t>(Le32(data + 4), size - 8));
  std::uint64_t at = 12;
  for (int chunk = 0; chunk < kMaxWavChunks && at + 8 <= size; ++chunk) {
    // A chunk that claims more than the rest of the file is cut to that rest, which also ends the
    // walk.
    std::uint64_t length = std::min<std::uint64_t>(Le32(data + at + 4), size - (at + 8));
    PutLe32(data + at + 4, length);
    at += 8 + length + (length & 1);
  }
  return bytes;
}

std::optional<double> ReadClipLength(const std::filesystem::path& file, std::string& problem) {
  std::error_code error;
  std::uint64_t size = std::filesystem::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  // Checked before size is used, as file_size returns the largest value on failure.
  if (error || !in) {
    problem = "it cannot be opened";
    return std::nullopt;
  }
  unsigned char magic[12] = {};
  if (size >= 12 && ReadAt(in, 0, magic, 12)) {
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
      return WavLength(in, size, problem);
    if (std::memcmp(magic, "OggS", 4) == 0) return OggLength(in, size, problem);
  }
  problem = "it is neither a WAV nor an Ogg file";
  return std::nullopt;
}

std::optional<double> ClipLength(const std::filesystem::path& file) {
  // A file replaced since (new content arrived) is read again.
  struct Known {
    std::filesystem::file_time_type written;
    std::uint64_t size = 0;
    std::optional<double> length;
  };
  static std::map<std::filesystem::path, Known> known;
  std::error_code error;
  Known now{std::filesystem::last_write_time(file, error), 0, std::nullopt};
  now.size = std::filesystem::file_size(file, error);
  // Time and size must both match. Failures are kept too, so a bad sound is logged once and not on
  // every play, until its file changes.
  if (auto it = known.find(file);
      it != known.end() && it->second.written == now.written && it->second.size == now.size)
    return it->second.length;
  std::string problem;
  now.length = ReadClipLength(file, problem);
  if (!now.length) Log("Cannot play the sound " + file.string() + ": " + problem);
  known[file] = now;
  return now.length;
}

}  // namespace tales::sound
