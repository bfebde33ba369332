#pragma once
// Whether new files fit on a disk, asked before writing them so a large unpack fails at once
// with a clear reason instead of filling the disk halfway.

#include <cstdint>
#include <filesystem>

#include "base/errors.h"

namespace tales::net {

// What an unpack leaves free on its disk for everything else.
inline constexpr std::uint64_t kSpareDiskBytes = std::uint64_t{64} << 20;
inline constexpr std::uint64_t kSpareDiskFiles = 1'000;

// Whether a system error means the device has no room left for what was written: the disk is
// full (ENOSPC), the user's quota is spent (EDQUOT) or the file may grow no larger (EFBIG).
bool IsLackOfRoom(const std::error_code& error);

// Fails with ENOSPC as its code, naming `folder` and the figures, unless `files` new files holding
// `bytes` in all fit on the disk of `folder` (an existing folder) with the spare left over. Counts
// what a user other than root may use, and one block more per file for what a last, partly filled
// block wastes.
Result<void> CheckDiskRoom(const std::filesystem::path& folder, std::uint64_t bytes,
                           std::uint64_t files);

}  // namespace tales::net
