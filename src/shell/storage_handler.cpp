/*
 * Turns a record into a checked save file and back. SaveData encodes and test-reads the bytes
 * before it touches the disk, then replaces the file; LoadData reads under the same size limit, so
 * what one accepts the other can take.
 */
#include "shell/storage_handler.h"

#include "services/whole_file.h"

namespace tales {

std::string EncodeSaveFile(const SaveRecord& record) {
  std::string bytes = EncodeSaveRecord(record);
  if (bytes.size() > kMaxSaveFileBytes)
    throw DataError("the record takes " + std::to_string(bytes.size()) + " bytes, more than the " +
                    std::to_string(kMaxSaveFileBytes) + " a save file may hold");
  try {
    // Run only for its exception; the decoded record is dropped.
    DecodeSaveRecord(bytes);
  } catch (const DataError& error) {
    throw DataError(std::string("the record could not be read back: ") + error.what());
  }
  return bytes;
}

std::filesystem::path StorageHandler::PathFor(const std::string& fileName) const {
  // The explicit length 2 keeps the NUL in the search set; without it the view would end before
  // the NUL and only "/" would be refused.
  if (fileName.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    throw FileError("a save file name may not hold \"/\" or NUL: \"" + fileName + "\"");
  return folder_.string() + "/" + fileName + ".bin";
}

void StorageHandler::SaveData(const SaveRecord& objectToSave, const std::string& fileName) const {
  const std::filesystem::path path = PathFor(fileName);
  std::string bytes;
  try {
    // Encoding comes before the folder is created, so a refused record leaves nothing behind on
    // disk.
    bytes = EncodeSaveFile(objectToSave);
  } catch (const DataError& error) {
    throw DataError("cannot save " + path.string() + ": " + error.what());
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);  // a failure shows in the write
  if (const Result<void> written = ReplaceFile(path, bytes); !written)
    throw FileError(written.error());
}

std::optional<SaveRecord> StorageHandler::LoadData(const std::string& fileName) const {
  const std::filesystem::path path = PathFor(fileName);
  // A folder of that name is no file, as the .NET file test has it.
  std::error_code unknown;
  if (std::filesystem::is_directory(path, unknown)) return std::nullopt;
  const Result<std::optional<std::string>> bytes = ReadWholeFile(path, kMaxSaveFileBytes);
  if (!bytes) throw FileError(bytes.error());
  // The outer result tells a failed read, the inner optional a missing file.
  if (!*bytes) return std::nullopt;
  try {
    return DecodeSaveRecord(**bytes);
  } catch (const DataError& error) {
    throw DataError("cannot load " + path.string() + ": " + error.what());
  }
}

}  // namespace tales
