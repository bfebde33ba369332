#pragma once
// The last steps every unpack shares: its entries written whole into a fresh folder of our own,
// that folder brought to the disk with one sync and put in the place of the destination.

#include <filesystem>
#include <stop_token>
#include <string_view>

#include "base/errors.h"

namespace tales::net {

// The errno of the first failed write, or 0.
int WriteFully(int fd, std::string_view bytes);

// Syncs the file system of `fresh` (opened as `freshFd` before its files were made, so that the
// sync reports every failed write), then puts `fresh` where `folder` is, atomically when the file
// system can swap two names. On any failure, or once a stop is requested, `fresh` is removed and
// `folder` is left exactly as it was.
Result<void> PlaceUnpackedFolder(const std::filesystem::path& fresh, int freshFd,
                                 const std::filesystem::path& folder, const std::stop_token& stop);

}  // namespace tales::net
