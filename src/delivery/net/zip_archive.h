#pragma once
// Zip archives of content: a reader that never lets an entry land outside its folder, and a
// writer whose output depends only on the entries (same input, same bytes).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/errors.h"

struct zip;

namespace tales::net {

struct ZipLimits {
  std::uint64_t maxEntries = 100'000;
  std::uint64_t maxEntrySize = std::uint64_t{1} << 30;
  std::uint64_t maxTotalSize = std::uint64_t{4} << 30;
};

struct ZipEntry {
  std::string name;  // relative, '/'-separated; a folder's name ends with '/'
  std::uint64_t size = 0;
  bool folder = false;
  std::uint32_t crc32 = 0;  // as the archive's directory records it
};

// True for a relative '/'-separated name without empty, "." or ".." parts, backslashes or
// control characters; the only names an archive may hold.
bool IsSafeEntryName(std::string_view name);

class ZipReader {
 public:
  // Fails when the file is not a readable archive, breaks a limit, or holds an entry with an
  // unsafe name, a symbolic link or another special file.
  static Result<std::unique_ptr<ZipReader>> Open(const std::filesystem::path& file,
                                                 ZipLimits limits = {});
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::vector<ZipEntry>& entries() const { return entries_; }
  // The sum of the sizes the entries declare.
  std::uint64_t unpackedSize() const { return unpackedSize_; }

  // The bytes of one file entry; fails when it is missing or damaged.
  Result<std::string> Read(std::string_view name);

  // Unpacks every entry into a fresh folder beside `folder`, syncs that folder to the disk once,
  // then puts it in place of `folder`. Refused before anything is written when the declared
  // sizes do not fit on the disk (see CheckDiskRoom); no entry is written past its declared size.
  // A requested stop is seen between entries and within large ones, and fails with "cancelled".
  // On any failure the fresh folder is removed and `folder` is left exactly as it was.
  Result<void> ExtractAll(const std::filesystem::path& folder, const std::stop_token& stop = {});

 private:
  ZipReader(::zip* archive, std::vector<ZipEntry> entries, std::uint64_t unpackedSize);

  // Streams one entry to `sink` (false from it stops), checking its length and checksum; fails
  // with "cancelled" once a stop is requested.
  Result<void> CopyEntry(std::size_t index, const std::function<bool(std::string_view)>& sink,
                         const std::stop_token& stop = {});

  ::zip* archive_;
  std::vector<ZipEntry> entries_;
  std::uint64_t unpackedSize_;
};

class ZipWriter {
 public:
  // Adds or replaces an entry. Fails for an unsafe name.
  Result<void> Add(const std::string& name, std::string bytes);
  // The file is read when the archive is written.
  Result<void> AddFile(const std::string& name, const std::filesystem::path& file);
  // Leaves out an entry added before, if there is one.
  void Remove(const std::string& name);
  // Every regular file under `folder`, named by its path relative to it. A symbolic link or
  // special file in the folder is an error.
  Result<void> AddFolder(const std::filesystem::path& folder);

  // Writes the entries sorted by name, with a fixed time and mode, through a temporary file;
  // pictures, sounds, videos and archives are stored as they are, the rest deflated.
  Result<void> Write(const std::filesystem::path& file) const;

 private:
  std::map<std::string, std::variant<std::string, std::filesystem::path>> entries_;
};

// An archive of every file under `folder`, as AddFolder takes them.
Result<void> PackFolder(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace tales::net
