/*
 * Reads, unpacks and writes zip archives through libzip. ZipReader::Open checks the whole
 * directory against the limits and name rules before a reader exists, so CopyEntry, Read and
 * ExtractAll can rely on the names and sizes it kept. ExtractAll fills a fresh temporary folder
 * and hands it to PlaceUnpackedFolder only once every entry has been copied in full. ZipWriter
 * gathers contents or file paths by name, and nothing is written until Write.
 */
#include "delivery/net/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <set>
#include <utility>

#include "delivery/net/disk_room.h"
#include "delivery/net/unique_fd.h"
#include "delivery/net/unpacked_folder.h"
#include "delivery/net/zip_file_source.h"
#include "services/temporary_files.h"

namespace tales::net {
namespace {

// Every written entry carries this time (1980-01-01 00:00, the first the format can hold).
constexpr zip_uint16_t kDosTime = 0;
// Month in bits 5 to 8, day in bits 0 to 4, years since 1980 above them: year 0, month 1, day 1
// gives 33.
constexpr zip_uint16_t kDosDate = (1 << 5) | 1;
constexpr zip_uint32_t kFileMode = S_IFREG | 0644;

// Files already compressed in their own format, which deflate cannot shrink: they are stored.
bool Compressed(const std::string& name) {
  // The comparison is case-sensitive, so "a.PNG" is deflated like any other file.
  const std::string extension = std::filesystem::path(name).extension().string();
  for (const char* kind : {".png", ".jpg", ".jpeg", ".ogg", ".opus", ".mp3", ".webm", ".zip"})
    if (extension == kind) return true;
  return false;
}

std::string LibzipError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The text belongs to the error object, so it is copied before zip_error_fini releases it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// The file type recorded by a Unix packer, 0 when none was.
zip_uint32_t EntryFileType(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 ||
      system != ZIP_OPSYS_UNIX)
    return 0;
  // A Unix packer keeps the file's mode in the upper 16 bits; the mask drops the permissions, so
  // 0120777 becomes S_IFLNK.
  return (attributes >> 16) & S_IFMT;
}

}  // namespace

bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.size() > 4096 || name.front() == '/') return false;
  for (char c : name)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  // One trailing slash marks a folder and is dropped, so that it leaves no empty last part; "a//"
  // still fails.
  if (name.back() == '/') name.remove_suffix(1);
  while (true) {
    auto slash = name.find('/');
    auto part = name.substr(0, slash);
    // Refusing "a//b" and "./a" as well as ".." leaves one spelling for each path, which the
    // search for duplicates in Open relies on.
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    name.remove_prefix(slash + 1);
  }
}

Result<std::unique_ptr<ZipReader>> ZipReader::Open(const std::filesystem::path& file,
                                                   ZipLimits limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = OpenZipFileSource(file, &error);
  zip_t* archive =
      source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (archive == nullptr) {
    // libzip takes over the source only when opening succeeds; after a failure it is still ours to
    // free.
    if (source != nullptr) zip_source_free(source);
    std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    return Failure{file.string() + ": not a readable zip archive (" + why + ")"};
  }
  zip_error_fini(&error);
  // Until the reader is built this function owns the archive, so every refusal below must go
  // through here.
  auto fail = [&](const std::string& reason) {
    zip_discard(archive);
    return Failure{file.string() + ": " + reason};
  };
  auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive, 0));
  if (count > limits.maxEntries)
    return fail(std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries));
  std::vector<ZipEntry> entries;
  std::set<std::string, std::less<>> names;
  std::uint64_t total = 0;
  for (zip_uint64_t index = 0; index < count; ++index) {
    zip_stat_t stat;
    // libzip marks in `valid` which fields it filled in; a name or size without its mark must not
    // be used.
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE))
      return fail("entry " + std::to_string(index) + " is unreadable");
    std::string name = stat.name;
    if (!IsSafeEntryName(name)) return fail("entry \"" + name + "\" would land outside its folder");
    auto type = EntryFileType(archive, index);
    if (type == S_IFLNK) return fail("entry \"" + name + "\" is a symbolic link");
    bool folder = name.back() == '/';
    // The trailing slash decides whether an entry is a folder, and a recorded type must agree with
    // it. Without a recorded type the name alone counts.
    if (type != 0 && type != (folder ? S_IFDIR : S_IFREG))
      return fail("entry \"" + name + "\" is not a plain file or folder");
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
      return fail("entry \"" + name + "\" is encrypted");
    // Checked before the sum, so `total` passes its limit by one entry at most and cannot wrap
    // while both limits together fit in 64 bits.
    if (stat.size > limits.maxEntrySize)
      return fail("entry \"" + name + "\" is larger than " + std::to_string(limits.maxEntrySize) +
                  " bytes");
    total += stat.size;
    if (total > limits.maxTotalSize)
      return fail("entries larger than " + std::to_string(limits.maxTotalSize) + " bytes in all");
    // Without its slash, folder "a/" collides with file "a". A file "a" beside an entry "a/b"
    // passes here and fails in ExtractAll instead.
    auto key = folder ? name.substr(0, name.size() - 1) : name;
    if (!names.insert(key).second) return fail("entry \"" + name + "\" appears twice");
    entries.push_back(
        {std::move(name), stat.size, folder, (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0});
  }
  return std::unique_ptr<ZipReader>(new ZipReader(archive, std::move(entries), total));
}

ZipReader::ZipReader(zip_t* archive, std::vector<ZipEntry> entries, std::uint64_t unpackedSize)
    : archive_(archive), entries_(std::move(entries)), unpackedSize_(unpackedSize) {}

ZipReader::~ZipReader() {
  // Discarding rather than closing: nothing was changed, so there is nothing to write back.
  zip_discard(archive_);
}

Result<void> ZipReader::CopyEntry(std::size_t index,
                                  const std::function<bool(std::string_view)>& sink,
                                  const std::stop_token& stop) {
  const auto& entry = entries_[index];
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (file == nullptr) return Failure{"entry \"" + entry.name + "\": " + zip_strerror(archive_)};
  std::array<char, 64 * 1024> buffer;
  std::uint64_t left = entry.size;
  Result<void> copied;
  // Read one byte past the recorded size: the end is where the checksum is checked, and a
  // longer stream than recorded is damage too.
  while (copied) {
    if (stop.stop_requested()) {
      copied = Failure{"cancelled"};
      break;
    }
    // For an entry of 100 bytes the first read asks for 101. Once those 100 have come, `left` is 0
    // and the next read asks for 1: getting 0 is the proper end, getting 1 means the entry is too
    // long.
    auto want = static_cast<zip_uint64_t>(std::min<std::uint64_t>(buffer.size(), left + 1));
    auto got = zip_fread(file, buffer.data(), want);
    if (got < 0) {
      copied = Failure{"entry \"" + entry.name + "\" is damaged: " + zip_file_strerror(file)};
    } else if (got == 0) {
      // The stream may also end early; `left` is then above 0 and is reported after the loop.
      break;
    } else if (static_cast<std::uint64_t>(got) > left) {
      copied = Failure{"entry \"" + entry.name + "\" is longer than recorded"};
    } else {
      left -= static_cast<std::uint64_t>(got);
      // The sink can only say no, so a caller that wants the reason must keep it itself, as
      // ExtractAll does with `writeError`.
      if (!sink(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
        copied = Failure{"entry \"" + entry.name + "\" could not be stored"};
    }
  }
  zip_fclose(file);
  if (copied && left != 0)
    copied = Failure{"entry \"" + entry.name + "\" is shorter than recorded"};
  return copied;
}

Result<std::string> ZipReader::Read(std::string_view name) {
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    if (entries_[index].name != name || entries_[index].folder) continue;
    std::string bytes;
    // Open has already held this size to the entry limit, so the reservation is bounded.
    bytes.reserve(entries_[index].size);
    const Result<void> copied = CopyEntry(index, [&](std::string_view piece) {
      bytes.append(piece);
      return true;
    });
    if (!copied) return copied.failure();
    return bytes;
  }
  return Failure{"no entry \"" + std::string(name) + "\""};
}

Result<void> ZipReader::ExtractAll(const std::filesystem::path& folder,
                                   const std::stop_token& stop) {
  auto parent = folder.parent_path();
  // A bare name such as "content" has no parent path; its folder is the current one.
  if (parent.empty()) parent = ".";
  std::error_code code;
  std::filesystem::create_directories(parent, code);
  if (Result<void> room = CheckDiskRoom(parent, unpackedSize_, entries_.size()); !room) return room;
  // Made beside the destination, so that it can be renamed into place within one file system.
  Result<std::filesystem::path> made = CreateTemporaryFolder(parent);
  if (!made) return made.failure();
  const std::filesystem::path fresh = *made;
  auto fail = [&](Failure reason) {
    std::error_code ignored;
    std::filesystem::remove_all(fresh, ignored);
    return reason;
  };
  // Opened first, so the sync at the end reports every write failure of the files made after.
  UniqueFd unpacked(open(fresh.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!unpacked) return fail({"cannot open " + fresh.string()});
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    if (stop.stop_requested()) return fail({"cancelled"});
    const auto& entry = entries_[index];
    auto target = fresh / entry.name;
    // Archives need not list their folders, so the parents of each file are made here; one that
    // already exists is no error.
    std::filesystem::create_directories(entry.folder ? target : target.parent_path(), code);
    if (code)
      return fail({"cannot make the folder for \"" + entry.name + "\": " + code.message(), code});
    if (entry.folder) continue;
    // O_EXCL and O_NOFOLLOW: nothing already there is ever written through.
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(SystemFailure("cannot create \"" + entry.name + "\"", errno));
    int writeError = 0;
    const Result<void> copied = CopyEntry(
        index,
        [fd, &writeError](std::string_view piece) {
          writeError = WriteFully(fd, piece);
          return writeError == 0;
        },
        stop);
    // The disk starts on each file as soon as it is whole, so the one sync at the end has
    // little left to wait for.
    if (copied && writeError == 0) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // Closing can report a write that failed late, but an earlier error is kept, being the first
    // cause.
    if (close(fd) != 0 && writeError == 0) writeError = errno;
    // Looked at before `copied`, since a refused write sets both and only this one carries the
    // system's code, which UnpackOutcome::NoRoom needs to recognise a full disk.
    if (writeError != 0)
      return fail(SystemFailure("cannot write \"" + entry.name + "\"", writeError));
    if (!copied) return fail(copied.failure());
  }
  // Removes `fresh` itself when it fails, so fail() is not needed here.
  return PlaceUnpackedFolder(fresh, unpacked.get(), folder, stop);
}

Result<void> ZipWriter::Add(const std::string& name, std::string bytes) {
  // The writer holds files only, so a folder name, ending in a slash, is refused too.
  if (!IsSafeEntryName(name) || name.back() == '/')
    return Failure{"unusable entry name \"" + name + "\""};
  // A name added before is replaced, whether it held bytes or a path.
  entries_[name] = std::move(bytes);
  return {};
}

void ZipWriter::Remove(const std::string& name) {
  entries_.erase(name);
}

Result<void> ZipWriter::AddFile(const std::string& name, const std::filesystem::path& file) {
  if (!IsSafeEntryName(name) || name.back() == '/')
    return Failure{"unusable entry name \"" + name + "\""};
  // Only the path is kept: the file must still be there when Write runs, and its content at that
  // time is what gets packed.
  entries_[name] = file;
  return {};
}

Result<void> ZipWriter::Write(const std::filesystem::path& file) const {
  // libzip leaves no file behind for an archive without entries, so this is a failure rather than
  // a silent success.
  if (entries_.empty()) return Failure{"no entries to write to " + file.string()};
  int code = 0;
  // libzip writes to a temporary file beside `file` and renames it when closing.
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) return Failure{file.string() + ": " + LibzipError(code)};
  auto fail = [&](const std::string& reason) {
    zip_discard(archive);
    return Failure{file.string() + ": " + reason};
  };
  for (const auto& [name, content] : entries_) {
    zip_source_t* source = nullptr;
    if (const auto* bytes = std::get_if<std::string>(&content)) {
      // libzip does not copy these bytes; they stay owned by `entries_` and must remain unchanged
      // until zip_close has read them.
      source = zip_source_buffer(archive, bytes->data(), bytes->size(), 0);
    } else {
      const auto& path = std::get<std::filesystem::path>(content);
      // libzip opens the file only when its data is needed, so checking here gives an error that
      // names the path.
      if (!std::filesystem::is_regular_file(path)) return fail("cannot read " + path.string());
      source = zip_source_file(archive, path.c_str(), 0, -1);
    }
    if (source == nullptr) return fail(zip_strerror(archive));
    auto index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // Adding takes over the source only on success, so it is freed here after a failure.
      zip_source_free(source);
      return fail(zip_strerror(archive));
    }
    auto entry = static_cast<zip_uint64_t>(index);
    const bool store = Compressed(name);
    // The fixed time and mode keep the packed files' own dates and permissions out of the archive.
    // The mode is shifted to the upper 16 bits, where EntryFileType looks for it.
    if (zip_set_file_compression(archive, entry, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 store ? 0 : 9) != 0 ||
        zip_file_set_dostime(archive, entry, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX, kFileMode << 16) != 0)
      return fail(zip_strerror(archive));
  }
  // The compressing and writing happen here. After a failure the archive is still open, so fail()
  // has to discard it.
  if (zip_close(archive) != 0) return fail(zip_strerror(archive));
  return {};
}

Result<void> ZipWriter::AddFolder(const std::filesystem::path& folder) {
  std::error_code code;
  std::filesystem::recursive_directory_iterator it(folder, code), end;
  for (; !code && it != end; it.increment(code)) {
    // The status of the link itself, not of its target, so a symbolic link is refused below
    // instead of being packed as the file it points to.
    auto status = it->symlink_status();
    // Folders exist only through the names of their files; an empty one leaves no trace in the
    // archive.
    if (std::filesystem::is_directory(status)) continue;
    auto name = it->path().lexically_relative(folder).generic_string();
    if (!std::filesystem::is_regular_file(status)) return Failure{"not a plain file: " + name};
    if (Result<void> added = AddFile(name, it->path()); !added) return added;
  }
  // A failed step also ends the loop, so this tells an error from a finished walk. Files added
  // before it stay in the writer.
  if (code) return Failure{"cannot read " + folder.string()};
  return {};
}

Result<void> PackFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
  ZipWriter writer;
  if (Result<void> added = writer.AddFolder(folder); !added) return added;
  return writer.Write(file);
}

}  // namespace tales::net
