/*
 * Tests packing files into zip archives, opening them under count and size limits, reading single
 * entries and unpacking whole folders. Sound archives mostly come from ZipWriter or PackFolder;
 * malformed ones are built with libzip or the zero-filled helpers, because the writer turns bad
 * names away. Archives go through ZipReader::Open first, which judges names, kinds and declared
 * sizes, while damage in the packed bytes shows only once Read or ExtractAll goes through them.
 * The failure tests also compare the target folder and its siblings, so an error must keep the old
 * content and leave no partial output.
 */
#include "delivery/net/zip_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <zip.h>

#include <functional>
#include <limits>

#include "support/hostile_zip.h"
#include "support/temp_dir.h"

namespace tales::net {
namespace {

using testing::FileNames;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using testing::ZeroEntry;
using testing::Zeros;
using testing::ZipOfZeros;

// One entry as it will stand in a raw archive. The mode is a full Unix mode with its file type
// bits, so a case can pose as a link, device or folder; left out, it is an ordinary file. For a
// link the bytes are its target.
struct RawEntry {
  std::string name;
  std::string bytes;
  zip_uint32_t mode = S_IFREG | 0644;
};

// An archive built with libzip itself, so it may hold what our writer refuses to write.
void WriteRawZip(const std::filesystem::path& file, const std::vector<RawEntry>& entries) {
  int code = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  // A failed ASSERT returns from this helper only, so the calling test is marked as failed but
  // runs on.
  ASSERT_NE(archive, nullptr);
  for (const auto& entry : entries) {
    // The last argument, 0, leaves the buffer owned by the caller, and libzip reads from it as
    // late as zip_close, so the entries must outlive that call.
    auto* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    auto index = zip_file_add(archive, entry.name.c_str(), source, 0);
    ASSERT_GE(index, 0) << entry.name;
    // Unix modes sit in the upper 16 bits of the external attributes: S_IFREG | 0644 is 0x81A4 and
    // is stored as 0x81A40000.
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     entry.mode << 16);
  }
  // libzip writes the file out here, so a failed write shows up in this check and not in the calls
  // above.
  ASSERT_EQ(zip_close(archive), 0);
}

// Maps the path of each regular file, relative to the folder and with forward slashes, to its
// content. Folders are skipped, so a stray empty one would not show in a comparison.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(folder).generic_string()] = ReadFile(entry.path());
  return files;
}

TEST(ZipEntryName, OnlyRelativeNamesInsideTheFolderAreSafe) {
  // Two dots count only as a whole path component, so "a..b/c" passes while "a/.." below does not.
  for (const char* name : {"a", "a/b.png", "dir/", "a/.hidden", "a..b/c", "книга/1.json"})
    EXPECT_TRUE(IsSafeEntryName(name)) << name;
  for (const char* name : {"", "/etc/passwd", "..", "../x", "a/../../x", "a/..", "./a", "a//b",
                           "a\\..\\x", "C:\\x", "a/\x01"})
    EXPECT_FALSE(IsSafeEntryName(name)) << name;
}

TEST(Zip, WrittenArchiveReadsBackSortedAndExtracts) {
  TempDir dir;
  ZipWriter writer;
  std::string big(200'000, 'x');
  ASSERT_TRUE(writer.Add("scenes/b.json", "{\"b\":1}"));
  ASSERT_TRUE(writer.Add("a.txt", "first"));
  ASSERT_TRUE(writer.Add("art/big.bin", big));
  // A refused Add must not spoil the writer: the archive written below holds just the three
  // entries accepted above.
  EXPECT_FALSE(writer.Add("../escape", "x"));
  EXPECT_FALSE(writer.Add("folder/", ""));
  const Result<void> written = writer.Write(dir / "book.zip");
  ASSERT_TRUE(written) << written.error();

  auto opened = ZipReader::Open(dir / "book.zip");
  ASSERT_TRUE(opened) << opened.error();
  ZipReader& reader = **opened;
  std::vector<std::string> names;
  for (const auto& entry : reader.entries())
    names.push_back(entry.name);
  // Entries come back ordered by name, not in the order they were added; "a.txt" precedes "art/"
  // because '.' sorts before 'r'.
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "art/big.bin", "scenes/b.json"}));
  EXPECT_EQ(reader.entries()[1].size, big.size());
  const Result<std::string> found = reader.Read("scenes/b.json");
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(*found, "{\"b\":1}");
  const Result<std::string> missing = reader.Read("nothing");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("nothing"), std::string::npos);

  // Neither "out" nor "book" exists yet, so ExtractAll has to make the parent folders too.
  const Result<void> extracted = reader.ExtractAll(dir / "out" / "book");
  ASSERT_TRUE(extracted) << extracted.error();
  EXPECT_EQ(FolderFiles(dir / "out" / "book"),
            (std::map<std::string, std::string>{
                {"a.txt", "first"}, {"art/big.bin", big}, {"scenes/b.json", "{\"b\":1}"}}));
  // Whatever the extraction needed while it worked must be gone from beside the finished folder.
  EXPECT_EQ(FileNames(dir / "out"), std::vector<std::string>{"book"});
}

TEST(Zip, ExtractReplacesTheWholeFolder) {
  TempDir dir;
  WriteFile(dir / "book" / "stale.txt", "old");
  ZipWriter writer;
  ASSERT_TRUE(writer.Add("fresh.txt", "new"));
  ASSERT_TRUE(writer.Write(dir / "book.zip"));
  auto reader = ZipReader::Open(dir / "book.zip");
  ASSERT_TRUE(reader) << reader.error();
  const Result<void> extracted = (*reader)->ExtractAll(dir / "book");
  ASSERT_TRUE(extracted) << extracted.error();
  // "stale.txt" is not in the archive and must vanish: extraction replaces the folder and does not
  // merge into it.
  EXPECT_EQ(FolderFiles(dir / "book"), (std::map<std::string, std::string>{{"fresh.txt", "new"}}));
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"book", "book.zip"}));
}

TEST(Zip, PackingIsDeterministic) {
  TempDir dir;
  // The same files, made in a different order at different times.
  WriteFile(dir / "one" / "b" / "2.png", "png");
  WriteFile(dir / "one" / "a.json", "{}");
  WriteFile(dir / "two" / "a.json", "{}");
  // Zip timestamps are coarse, so files made within one test could share one by chance. Fifty
  // hours apart they cannot, and the archives match only if the file times are left out of them.
  std::filesystem::last_write_time(
      dir / "two" / "a.json",
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(50));
  WriteFile(dir / "two" / "b" / "2.png", "png");
  for (const auto& [folder, file] :
       {std::pair{"one", "one.zip"}, std::pair{"two", "two.zip"}, std::pair{"one", "again.zip"}}) {
    const Result<void> packed = PackFolder(dir / folder, dir / file);
    ASSERT_TRUE(packed) << packed.error();
  }
  EXPECT_EQ(ReadFile(dir / "one.zip"), ReadFile(dir / "two.zip"));
  EXPECT_EQ(ReadFile(dir / "one.zip"), ReadFile(dir / "again.zip"));
  auto reader = ZipReader::Open(dir / "one.zip");
  ASSERT_TRUE(reader) << reader.error();
  // Only the two files are entries; the subfolder "b" gets none of its own.
  EXPECT_EQ((*reader)->entries().size(), 2u);
}

TEST(Zip, PackingRefusesSymbolicLinks) {
  TempDir dir;
  WriteFile(dir / "book" / "a.txt", "a");
  std::filesystem::create_symlink("/etc/passwd", dir / "book" / "link");
  const Result<void> packed = PackFolder(dir / "book", dir / "book.zip");
  ASSERT_FALSE(packed);
  EXPECT_NE(packed.error().find("link"), std::string::npos);
  // A refused folder must not leave a partial archive at the target path.
  EXPECT_FALSE(std::filesystem::exists(dir / "book.zip"));
}

TEST(Zip, HostileEntriesRejectTheArchive) {
  struct Case {
    const char* name;
    std::vector<RawEntry> entries;
  };
  // One bad entry condemns the archive even when a good one precedes it, as "ok.txt" does. The
  // deep path goes two folders down and three up, ending one level above the target. The link case
  // would send "link/passwd" through the link into /etc. In the last case the names differ for
  // libzip but meet on one path once the trailing slash is dropped.
  const Case cases[] = {
      {"parent folder", {{"ok.txt", "fine"}, {"../escaped.txt", "x"}}},
      {"deep parent folder", {{"a/b/../../../escaped.txt", "x"}}},
      {"absolute path", {{"/tmp/escaped.txt", "x"}}},
      {"backslashes", {{"..\\escaped.txt", "x"}}},
      {"symbolic link", {{"link", "/etc", S_IFLNK | 0777}, {"link/passwd", "x"}}},
      {"device", {{"dev", "", S_IFCHR | 0644}}},
      {"same name twice", {{"a.txt", "1"}, {"a.txt/", "", S_IFDIR | 0755}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteRawZip(dir / "evil.zip", c.entries);
    WriteFile(dir / "book" / "kept.txt", "kept");
    auto reader = ZipReader::Open(dir / "evil.zip");
    // The refusal comes from Open itself, before any extraction could write a file.
    ASSERT_FALSE(reader);
    EXPECT_NE(reader.error().find("evil.zip"), std::string::npos) << reader.error();
    EXPECT_EQ(FolderFiles(dir / "book"),
              (std::map<std::string, std::string>{{"kept.txt", "kept"}}));
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"book", "evil.zip"}));
  }
}

// All three parameters have the same type, so swapped arguments still compile; the order is entry
// count, size of one entry, total size.
ZipLimits Limits(std::uint64_t entries, std::uint64_t entrySize, std::uint64_t total) {
  ZipLimits limits;
  limits.maxEntries = entries;
  limits.maxEntrySize = entrySize;
  limits.maxTotalSize = total;
  return limits;
}

TEST(Zip, LimitsBoundEntriesAndTotals) {
  TempDir dir;
  WriteRawZip(dir / "big.zip", {{"a", std::string(1000, 'a')}, {"b", std::string(1000, 'b')}});
  // The limits are inclusive: two entries of 1000 bytes fit exactly into 2, 1000 and 2000. Each
  // check below lowers a single limit by one and must fail.
  EXPECT_TRUE(ZipReader::Open(dir / "big.zip", Limits(2, 1000, 2000)));
  const auto entryTooLarge = ZipReader::Open(dir / "big.zip", Limits(2, 999, 2000));
  ASSERT_FALSE(entryTooLarge);
  EXPECT_NE(entryTooLarge.error().find("\"a\""), std::string::npos) << entryTooLarge.error();
  EXPECT_FALSE(ZipReader::Open(dir / "big.zip", Limits(2, 1000, 1999)));
  EXPECT_FALSE(ZipReader::Open(dir / "big.zip", Limits(1, 1000, 2000)));
}

// Entries that each declare nearly 4 GiB, enough of them to pass what the disk of `folder` has.
std::vector<ZeroEntry> MoreThanTheDiskHolds(const std::filesystem::path& folder) {
  struct statvfs disk {};
  // EXPECT is used because ASSERT cannot return from a function with a result. After a failed call
  // the zeroed struct gives no free space, and the loop still makes one entry.
  EXPECT_EQ(statvfs(folder.c_str(), &disk), 0);
  const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
  // One below the 32-bit maximum, because zip reserves 0xFFFFFFFF to say that the real size is in
  // a Zip64 field.
  const std::uint32_t each = std::numeric_limits<std::uint32_t>::max() - 1;
  std::vector<ZeroEntry> entries;
  // The loop ends once the declared sum exceeds the free space. With 10 GiB free, the sums 0,
  // 4294967294 and 8589934588 each add an entry, and the third entry takes the total to
  // 12884901882. Each holds a single byte.
  for (std::uint64_t declared = 0; declared <= free; declared += each)
    entries.push_back(Zeros("part" + std::to_string(entries.size()), 1, each));
  return entries;
}

TEST(Zip, DeclaredSizesAnEntryDoesNotHoldNeverGetPast) {
  struct Case {
    const char* name;
    // A function and not a ready list, because one case depends on the free space of the disk that
    // holds the test's folder.
    std::function<std::vector<ZeroEntry>(const std::filesystem::path& folder)> entries;
    const char* error;
  };
  const Case cases[] = {
      {"holds more than it declares",
       [](auto&) { return std::vector<ZeroEntry>{Zeros("bomb.bin", 64 << 20, 100)}; },
       "\"bomb.bin\" is longer than recorded"},
      {"declares more than the disk holds", MoreThanTheDiskHolds, "not enough room at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "lying.zip", ZipOfZeros(c.entries(dir.path())));
    WriteFile(dir / "book" / "kept.txt", "kept");
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // The size limits are lifted so that Open accepts the declared sizes and the checks inside
    // ExtractAll are the ones put to the test.
    auto reader = ZipReader::Open(dir / "lying.zip", Limits(100'000, most, most));
    ASSERT_TRUE(reader) << reader.error();
    const Result<void> extracted = (*reader)->ExtractAll(dir / "book");
    ASSERT_FALSE(extracted);
    EXPECT_NE(extracted.error().find(c.error), std::string::npos) << extracted.error();
    EXPECT_EQ(FolderFiles(dir / "book"),
              (std::map<std::string, std::string>{{"kept.txt", "kept"}}));
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"book", "lying.zip"}));
  }
}

TEST(Zip, DamagedArchiveGivesAClearErrorAndKeepsTheFolder) {
  TempDir dir;
  ZipWriter writer;
  std::string text;
  // 7919 and 10007 are primes, so the 5000 numbers are all different. Such text packs poorly, and
  // its data makes up nearly all of the archive.
  for (int i = 0; i < 5000; ++i)
    text += std::to_string(i * 7919 % 10007) + " ";
  ASSERT_TRUE(writer.Add("story.txt", text));
  ASSERT_TRUE(writer.Write(dir / "good.zip"));
  auto good = ReadFile(dir / "good.zip");

  auto flipped = good;
  // A third of the way in lies the packed data of the only entry. The directory at the end stays
  // intact, so Open below succeeds and the damage appears on reading.
  flipped[good.size() / 3] = static_cast<char>(flipped[good.size() / 3] ^ 0x20);
  WriteFile(dir / "flipped.zip", flipped);
  // Half of the file is gone, and with it the directory at the end that a reader starts from.
  WriteFile(dir / "cut.zip", good.substr(0, good.size() / 2));
  WriteFile(dir / "noise.zip", "PK\x03\x04 this is not an archive");

  for (const char* name : {"cut.zip", "noise.zip"}) {
    SCOPED_TRACE(name);
    const auto reader = ZipReader::Open(dir / name);
    ASSERT_FALSE(reader);
    EXPECT_NE(reader.error().find("not a readable zip archive"), std::string::npos)
        << reader.error();
  }

  WriteFile(dir / "book" / "kept.txt", "kept");
  auto reader = ZipReader::Open(dir / "flipped.zip");
  ASSERT_TRUE(reader) << reader.error();
  const Result<std::string> story = (*reader)->Read("story.txt");
  ASSERT_FALSE(story);
  EXPECT_NE(story.error().find("story.txt"), std::string::npos) << story.error();
  const Result<void> extracted = (*reader)->ExtractAll(dir / "book");
  ASSERT_FALSE(extracted);
  EXPECT_NE(extracted.error().find("story.txt"), std::string::npos) << extracted.error();
  EXPECT_EQ(FolderFiles(dir / "book"), (std::map<std::string, std::string>{{"kept.txt", "kept"}}));
  EXPECT_EQ(FileNames(dir.path()),
            (std::vector<std::string>{"book", "cut.zip", "flipped.zip", "good.zip", "noise.zip"}));
}

// Entries larger and smaller than what one read of the archive brings in, read out of order and
// then unpacked in order: each comes back whole, whatever it straddles.
TEST(Zip, EntriesAcrossManyReadsOfTheArchiveComeBackWhole) {
  TempDir dir;
  std::map<std::string, std::string> entries;
  std::uint32_t seed = 1;
  auto noise = [&seed](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
      // Unsigned arithmetic wraps at 32 bits. From seed 1 the first step gives 1015568748, whose
      // top byte is 60. The top byte is taken because the low bits of such a generator repeat
      // after short cycles.
      seed = seed * 1664525u + 1013904223u;
      c = static_cast<char>(seed >> 24);
    }
    return bytes;
  };
  // Names count up from "art/0.bin" to "art/7.bin", single digits, so their sorted order is also
  // the order of the sizes listed here.
  for (std::size_t size : {0, 1, 4095, 70'000, 3'000'000, 65'536, 1'500'000, 10})
    entries["art/" + std::to_string(entries.size()) + ".bin"] = noise(size);
  ZipWriter writer;
  for (const auto& [name, bytes] : entries)
    ASSERT_TRUE(writer.Add(name, bytes));
  ASSERT_TRUE(writer.Write(dir / "book.zip"));

  auto reader = ZipReader::Open(dir / "book.zip");
  ASSERT_TRUE(reader) << reader.error();
  // Backwards, so that each read has to return to an earlier place in the archive.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Result<std::string> read = (*reader)->Read(it->first);
    ASSERT_TRUE(read) << read.error();
    // A plain comparison keeps a failure from printing megabytes of noise, as EXPECT_EQ would.
    EXPECT_TRUE(*read == it->second) << it->first;
  }
  const Result<void> extracted = (*reader)->ExtractAll(dir / "book");
  ASSERT_TRUE(extracted) << extracted.error();
  EXPECT_TRUE(FolderFiles(dir / "book") == entries);

  const auto missing = ZipReader::Open(dir / "none.zip");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("none.zip: not a readable zip archive"), std::string::npos)
      << missing.error();
}

}  // namespace
}  // namespace tales::net
