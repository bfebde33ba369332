#pragma once
// Zip archives of content: a reader that never lets an entry land outside its folder, and a
// writer whose output depends only on the entries (same input, same bytes).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
};

// True for a relative '/'-separated name without empty, "." or ".." parts, backslashes or
// control characters; the only names an archive may hold.
bool IsSafeEntryName(std::string_view name);

class ZipReader {
 public:
  // Empty, with *error saying why, when the file is not a readable archive, breaks a limit, or
  // holds an entry with an unsafe name, a symbolic link or another special file.
  static std::unique_ptr<ZipReader> Open(const std::filesystem::path& file, std::string* error,
                                         ZipLimits limits = {});
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::vector<ZipEntry>& entries() const { return entries_; }

  // The bytes of one file entry; empty, with *error set, when it is missing or damaged.
  std::optional<std::string> Read(std::string_view name, std::string* error);

  // Unpacks every entry into a fresh folder beside `folder`, each file synced to the disk, then
  // puts it in place of `folder`.
  // On any failure `folder` is left exactly as it was.
  bool ExtractAll(const std::filesystem::path& folder, std::string* error);

 private:
  ZipReader(::zip* archive, std::vector<ZipEntry> entries);

  // Streams one entry to `sink` (false from it stops), checking its length and checksum.
  bool CopyEntry(std::size_t index, const std::function<bool(std::string_view)>& sink,
                 std::string* error);

  ::zip* archive_;
  std::vector<ZipEntry> entries_;
};

class ZipWriter {
 public:
  // Adds or replaces an entry. False, with *error set, for an unsafe name.
  bool Add(const std::string& name, std::string bytes, std::string* error);
  // The file is read when the archive is written.
  bool AddFile(const std::string& name, const std::filesystem::path& file, std::string* error);
  // Every regular file under `folder`, named by its path relative to it. A symbolic link or
  // special file in the folder is an error.
  bool AddFolder(const std::filesystem::path& folder, std::string* error);

  // Writes the entries sorted by name, with a fixed time and mode, through a temporary file.
  bool Write(const std::filesystem::path& file, std::string* error) const;

 private:
  std::map<std::string, std::variant<std::string, std::filesystem::path>> entries_;
};

// An archive of every file under `folder`, as AddFolder takes them.
bool PackFolder(const std::filesystem::path& folder, const std::filesystem::path& file,
                std::string* error);

}  // namespace tales::net
