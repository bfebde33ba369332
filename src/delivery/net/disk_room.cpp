/*
 * Compares what an unpack needs with what statvfs reports, first in files and then in bytes, using
 * sums that stick at the maximum so huge requests cannot wrap into small ones.
 */
#include "delivery/net/disk_room.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <limits>
#include <string>
#include <system_error>

namespace tales::net {
namespace {

constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
  return a > kMost - b ? kMost : a + b;
}

// Dividing first tests for overflow without causing it; b is checked for zero before the division.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
  return b != 0 && a > kMost / b ? kMost : a * b;
}

}  // namespace

bool IsLackOfRoom(const std::error_code& error) {
  // Error numbers mean errno values only in these two categories; the same number elsewhere is
  // another error.
  if (error.category() != std::generic_category() && error.category() != std::system_category())
    return false;
  return error.value() == ENOSPC || error.value() == EDQUOT || error.value() == EFBIG;
}

Result<void> CheckDiskRoom(const std::filesystem::path& folder, std::uint64_t bytes,
                           std::uint64_t files) {
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) != 0)
    return Failure{"cannot tell the free space at " + folder.string(),
                   std::error_code(errno, std::generic_category())};
  // f_bavail counts in units of f_frsize; f_bsize stands in when that is zero.
  const std::uint64_t block = disk.f_frsize != 0 ? disk.f_frsize : disk.f_bsize;
  // A file system that does not count its files reports none at all.
  if (disk.f_files != 0 && SaturatingSum(files, kSpareDiskFiles) > disk.f_favail)
    return Failure{"not enough room at " + folder.string() + ": " + std::to_string(files) +
                       " files to unpack, " + std::to_string(disk.f_favail) + " more can be made",
                   std::make_error_code(std::errc::no_space_on_device)};
  const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * block;
  // With 4096-byte blocks, 10 files of 1,000,000 bytes in all need 1,000,000 + 40,960 + 67,108,864
  // = 68,149,824 bytes.
  const std::uint64_t needed =
      SaturatingSum(SaturatingSum(bytes, SaturatingProduct(files, block)), kSpareDiskBytes);
  if (needed > free)
    return Failure{"not enough room at " + folder.string() + ": " + std::to_string(bytes) +
                       " bytes to unpack need " + std::to_string(needed) + " with the spare, " +
                       std::to_string(free) + " are free",
                   std::make_error_code(std::errc::no_space_on_device)};
  return {};
}

}  // namespace tales::net
