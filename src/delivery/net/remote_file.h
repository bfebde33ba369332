#pragma once
// A file on a content server as a listing names it: where it is, how long it is and its digest,
// written {"url": "addressables/kolobok-0c1d2e3f4a5b.zip", "size": 5120, "sha256": "0c1d..."}.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace tales::net {

struct RemoteFile {
  std::string url;  // a path inside the content folder, or an http(s) address
  std::uint64_t size = 0;
  std::string sha256;  // 64 lowercase hexadecimal digits

  bool operator==(const RemoteFile&) const = default;
  nlohmann::json ToJson() const;
};

inline constexpr std::uint64_t kMaxRemoteFileBytes = std::uint64_t{4} << 30;
inline constexpr std::size_t kMaxRemoteUrlLength = 2048;

// Throws DataError saying what is wrong ("size: expected a byte count") when `data` is not a
// usable listing entry.
RemoteFile ReadRemoteFile(const nlohmann::json& data);

}  // namespace tales::net
