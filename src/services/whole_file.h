#pragma once
// Reading and replacing files whole; a crash at any moment leaves either the old or the new
// content of a replaced file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.h"

namespace tales {

// The whole content of FILE, or none when there is no file. A file larger than maxBytes, or one
// that is no regular file or cannot be read, fails with a line naming it.
Result<std::optional<std::string>> ReadWholeFile(const std::filesystem::path& file,
                                                 std::size_t maxBytes);

// Writes the bytes to a temporary file of its own beside FILE (see temporary_files.h), forces
// them to disk, renames the temporary over FILE and syncs the folder; writers of one file at
// once each leave a whole file. The folder must exist. On failure the old file is untouched, the
// temporary is removed, and the line names the file or folder with the system's reason.
Result<void> ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

// Writes the bytes as the new file FILE, never over one that is there: the bytes go to a
// temporary beside it first, which is then linked under the name; a file of that name (or one
// made meanwhile) fails with EEXIST as the code and is left as it was.
Result<void> CreateNewFile(const std::filesystem::path& file, std::string_view bytes);

// CreateNewFile in FOLDER under NAME, or else under the first free "STEM-2.EXT", "STEM-3.EXT",
// and on; the path it took.
Result<std::filesystem::path> CreateFileUnderFreeName(const std::filesystem::path& folder,
                                                      const std::filesystem::path& name,
                                                      std::string_view bytes);

}  // namespace tales
