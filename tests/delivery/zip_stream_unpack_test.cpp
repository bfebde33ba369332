/*
 * Tests unpacking a zip archive while its bytes are still arriving, with the complete archive on
 * disk as the reference. Bytes go in through Feed, Unpacked then compares the result with the
 * entries ZipReader finds in the file, and only after it agrees does Place put the folder where it
 * belongs. When the stream cannot vouch for its result, the existing folder must stay as it was.
 */
#include "delivery/net/zip_stream_unpack.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/content_site.h"
#include "support/hostile_zip.h"
#include "support/temp_dir.h"

namespace tales::net {
namespace {

using testing::TreeOf;

// Three entries across the root and two folders: a tiny one, noise that hardly compresses, and a
// text of just over 1 MiB that compresses very well.
std::map<std::string, std::string> Entries() {
  std::string story;
  while (story.size() < (std::size_t{1} << 20))
    story += "Колобок, Колобок, я тебя съем! ";
  std::string noise(std::size_t{300} << 10, '\0');
  std::uint32_t seed = 7;
  for (char& byte : noise) {
    seed = seed * 1664525 + 1013904223;
    byte = static_cast<char>(seed >> 24);
  }
  return {{"Book.json", R"({"objects": []})"}, {"art/noise.bin", noise}, {"text/story.txt", story}};
}

// Feeds the archive in pieces of `piece` bytes; true when what was unpacked was put in place.
bool Unpack(const std::string& archive, const std::filesystem::path& file,
            const std::filesystem::path& folder, std::size_t piece) {
  // The stream does not read this file; it is written for the ZipReader below, which supplies the
  // entries to check against.
  testing::WriteFile(file, archive);
  ZipStreamUnpack stream(folder, {}, std::uint64_t{1} << 30);
  for (std::size_t at = 0; at < archive.size(); at += piece)
    stream.Feed(std::string_view(archive).substr(at, piece));
  auto reader = ZipReader::Open(file);
  EXPECT_TRUE(reader) << reader.error();
  if (!reader || !stream.Unpacked((*reader)->entries())) return false;
  const Result<void> placed = stream.Place({});
  EXPECT_TRUE(placed) << placed.error();
  return placed.ok();
}

TEST(ZipStreamUnpack, EntriesArrivingInPiecesOfAnySizeUnpackWhole) {
  const auto entries = Entries();
  const std::string archive = testing::ZipOf(entries);
  // TreeOf lists folders too, with a trailing slash and empty content. "old.txt" is absent because
  // Place replaces the whole folder.
  std::map<std::string, std::string> expected{{"book/", ""}, {"book/art/", ""}, {"book/text/", ""}};
  for (const auto& [name, bytes] : entries)
    expected["book/" + name] = bytes;
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{7}, std::size_t{64} << 10, archive.size()}) {
    SCOPED_TRACE(piece);
    testing::TempDir dir;
    testing::WriteFile(dir / "book" / "old.txt", "old");
    // Pieces of one byte split every header and entry at each possible point, while the last size
    // delivers everything at once.
    ASSERT_TRUE(Unpack(archive, dir / "book.zip", dir / "book", piece));
    std::filesystem::remove(dir / "book.zip");
    EXPECT_EQ(TreeOf(dir.path()), expected);
  }
}

TEST(ZipStreamUnpack, WhatItCannotTrustIsLeftToTheArchiveOnTheDiskAndNothingStays) {
  const struct {
    const char* name;
    std::string archive;
  } cases[] = {
      {"an entry longer than its header says",
       testing::ZipOfZeros({testing::Zeros("art/zeros.bin", 1 << 20, 100)})},
      {"bytes before the first entry", "junk" + testing::ZipOf(Entries())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    testing::WriteFile(dir / "book" / "old.txt", "old");
    const auto before = TreeOf(dir.path());
    testing::WriteFile(dir / "book.zip", c.archive);
    {
      // The inner scope destroys the stream before the folder is compared. Place is never called,
      // so the destructor has to remove whatever was unpacked.
      ZipStreamUnpack stream(dir / "book", {}, std::uint64_t{1} << 30);
      stream.Feed(c.archive);
      // The archive on the disk decides, when it can be read at all.
      if (auto reader = ZipReader::Open(dir / "book.zip")) {
        EXPECT_FALSE(stream.Unpacked((*reader)->entries()));
      }
    }
    // The snapshot was taken before the archive was written, so the archive has to go before the
    // trees can match.
    std::filesystem::remove(dir / "book.zip");
    EXPECT_EQ(TreeOf(dir.path()), before);
  }
}

}  // namespace
}  // namespace tales::net
