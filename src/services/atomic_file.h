#pragma once
// Replacing a file whole: a crash at any moment leaves either the old or the new content.

#include <filesystem>
#include <string_view>

namespace tales {

// Writes the bytes to a temporary file beside `file`, forces them to disk and renames the
// temporary over `file`. The folder must exist. Throws std::system_error naming the file on
// failure; the old file is then untouched and the temporary is removed.
void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tales
