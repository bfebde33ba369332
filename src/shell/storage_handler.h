#pragma once
// Save files: one record per file, under a folder, named by a file name and ".bin".

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "shell/save_records.h"

namespace tales {

// Far above any record the application keeps; a larger file is not one of ours.
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{16} << 20;

// A save file that cannot be read or written as a file; its text names the file. Apart from
// DataError, so that a caller tells a failing disk from a save that holds no record.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of a save file holding the record. Throws DataError when LoadData would refuse them
// (a file over kMaxSaveFileBytes, more values than the reader takes), so no save is written that
// cannot be read back.
std::string EncodeSaveFile(const SaveRecord& record);

class StorageHandler {
 public:
  explicit StorageHandler(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Replaces the file's content with the record in one step: a write that fails leaves the old
  // file whole. Throws FileError (the folder cannot be written, the disk is full) or DataError
  // (a text that is not UTF-8).
  void SaveData(const SaveRecord& objectToSave, const std::string& fileName) const;

  // None when there is no such file (a folder of that name included). Otherwise reads the one
  // record the file starts with and leaves what follows it. Throws FileError or DataError when
  // it cannot be read as a record; the file stays as it was.
  std::optional<SaveRecord> LoadData(const std::string& fileName) const;

  // The folder, "/", the file name and ".bin". A name that would reach outside the folder (with a
  // "/" or a NUL in it) throws FileError.
  std::filesystem::path PathFor(const std::string& fileName) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace tales
