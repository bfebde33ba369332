#pragma once
// Zip archives a hostile server could send, written byte by byte so that their headers may say
// what a packer never would: entries of zeros that inflate far past their packed size, and
// entries that declare another size than they hold.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tales::testing {

struct ZeroEntry {
  std::string name;
  std::string text;
  std::uint64_t zeros = 0;  // the bytes of zeros it holds after `text`, packed with deflate
  // The size its headers declare, when not the true one.
  std::optional<std::uint32_t> declaredSize;
};

// An entry of nothing but zeros.
ZeroEntry Zeros(std::string name, std::uint64_t zeros,
                std::optional<std::uint32_t> declaredSize = std::nullopt);

// The bytes of an archive of the entries (at most 65,535, each under 4 GiB).
std::string ZipOfZeros(const std::vector<ZeroEntry>& entries);

struct HostileArchive {
  std::string name;  // what makes it hostile
  std::string bytes;
  std::string reason;  // part of the line that says why it is refused
};

// Archives that unpack to far more than a small download may unpack to, each holding the entries
// of `content` as well, so that it would be usable if it were let in.
std::vector<HostileArchive> HostileArchives(const std::map<std::string, std::string>& content);

}  // namespace tales::testing
