/*
 * Builds zip archives in memory, field by field. Each entry is deflated before anything is written
 * for it, because its local header comes ahead of the data yet already carries the checksum and
 * packed size. The same numbers go into a directory record, gathered in a second string and
 * appended after the last entry. On top of that, a set of oversized archives is made from usable
 * content plus zeros, each paired with the text expected in its refusal.
 */
#include "support/hostile_zip.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "delivery/net/unpacked_download.h"

namespace tales::testing {
namespace {

constexpr std::uint16_t kVersion = 20;  // 2.0: deflate
constexpr std::uint16_t kDeflate = 8;
// The day takes the low five bits, the month the next four and the years since 1980 the rest, so
// the year adds nothing here. All zero would mean month 0 and day 0, which is no date.
constexpr std::uint16_t kDosDate = (1 << 5) | 1;  // 1980-01-01

// Zip numbers are little-endian, so the low byte goes first; 0x04034b50 through Put32 comes out as
// 50 4b 03 04.
void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xff));
  out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xffff);
  Put16(out, value >> 16);
}

struct Packed {
  std::string bytes;
  std::uint32_t crc = 0;
};

// Deflates the text, then the zeros a piece at a time, so a bomb never sits in memory whole.
Packed Deflate(const ZeroEntry& entry) {
  static const std::array<Bytef, 1 << 16> kZeros{};
  z_stream stream{};
  // Negative window bits ask for raw deflate without zlib's own header and trailer, which is how
  // zip stores an entry; the checksum is therefore kept by hand.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  Packed packed;
  uLong crc = crc32(0, Z_NULL, 0);
  std::array<Bytef, 1 << 16> out;
  auto feed = [&](const Bytef* data, uInt size, int flush) {
    crc = crc32(crc, data, size);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = size;
    // A completely filled output buffer may mean that more is waiting, so deflate is called again
    // until it leaves room.
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      packed.bytes.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  };
  feed(reinterpret_cast<const Bytef*>(entry.text.data()), static_cast<uInt>(entry.text.size()),
       Z_NO_FLUSH);
  // The end is tested after feeding, so an entry with no zeros still gets one empty piece with
  // Z_FINISH, without which its stream would stay open. 100,000 zeros go in as 65,536 and then
  // 34,464.
  for (std::uint64_t left = entry.zeros;;) {
    const auto piece = static_cast<uInt>(std::min<std::uint64_t>(left, kZeros.size()));
    left -= piece;
    feed(kZeros.data(), piece, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    if (left == 0) break;
  }
  deflateEnd(&stream);
  packed.crc = static_cast<std::uint32_t>(crc);
  return packed;
}

// The fields a local header and its central directory record share, from "version needed".
void PutCommon(std::string& out, const ZeroEntry& entry, const Packed& packed) {
  Put16(out, kVersion);
  Put16(out, 0);  // flags
  Put16(out, kDeflate);
  Put16(out, 0);  // time
  Put16(out, kDosDate);
  Put32(out, packed.crc);
  Put32(out, static_cast<std::uint32_t>(packed.bytes.size()));
  Put32(out,
        entry.declaredSize.value_or(static_cast<std::uint32_t>(entry.text.size() + entry.zeros)));
  Put16(out, static_cast<std::uint32_t>(entry.name.size()));
  Put16(out, 0);  // extra field length
}

}  // namespace

ZeroEntry Zeros(std::string name, std::uint64_t zeros, std::optional<std::uint32_t> declaredSize) {
  return {std::move(name), "", zeros, declaredSize};
}

std::string ZipOfZeros(const std::vector<ZeroEntry>& entries) {
  std::string archive;
  std::string directory;
  for (const ZeroEntry& entry : entries) {
    const Packed packed = Deflate(entry);
    // Taken before the local header is written, since the directory record must point at that
    // header's first byte.
    const auto offset = static_cast<std::uint32_t>(archive.size());
    Put32(archive, 0x04034b50);
    PutCommon(archive, entry, packed);
    archive += entry.name;
    archive += packed.bytes;

    Put32(directory, 0x02014b50);
    Put16(directory, kVersion);  // made by: MS-DOS, so no Unix file type
    PutCommon(directory, entry, packed);
    Put16(directory, 0);  // comment length
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += entry.name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  Put32(archive, 0x06054b50);
  Put16(archive, 0);  // this disk
  Put16(archive, 0);  // the directory's disk
  Put16(archive, static_cast<std::uint32_t>(entries.size()));
  Put16(archive, static_cast<std::uint32_t>(entries.size()));
  Put32(archive, static_cast<std::uint32_t>(directory.size()));
  Put32(archive, directoryOffset);
  Put16(archive, 0);  // comment length
  return archive;
}

std::vector<HostileArchive> HostileArchives(const std::map<std::string, std::string>& content) {
  std::vector<ZeroEntry> usable;
  for (const auto& [name, text] : content)
    usable.push_back({name, text, 0, std::nullopt});
  auto with = [&](std::vector<ZeroEntry> zeros) {
    zeros.insert(zeros.begin(), usable.begin(), usable.end());
    return ZipOfZeros(zeros);
  };
  // Each entry is a modest 1 MiB under its own name; only their sum, 100 MiB, is large.
  std::vector<ZeroEntry> many;
  for (int i = 0; i < 100; ++i)
    many.push_back(Zeros("art/zeros" + std::to_string(i) + ".bin", 1 << 20));
  // Built from the unpacking code's own constant, so the expected text follows when that limit
  // changes.
  const std::string overAllowance =
      "more than the " + std::to_string(net::kUnpackFloorBytes) + " allowed for";
  return {
      {"256 MB of zeros", with({Zeros("art/zeros.bin", 256 << 20)}), overAllowance},
      {"a hundred entries of 1 MB of zeros", with(many), overAllowance},
      {"a header that declares 100 bytes for 64 MB", with({Zeros("art/zeros.bin", 64 << 20, 100)}),
       "\"art/zeros.bin\" is longer than recorded"},
  };
}

}  // namespace tales::testing
