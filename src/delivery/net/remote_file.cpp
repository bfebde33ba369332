/*
 * Converts a RemoteFile to its JSON object and back. Reading checks each value's type and limits
 * before copying it and throws at the first that does not fit, so a caller gets a complete entry
 * or none.
 */
#include "delivery/net/remote_file.h"

#include "base/errors.h"
#include "delivery/net/sha256.h"
#include "delivery/net/url.h"
#include "delivery/net/zip_archive.h"

namespace tales::net {

nlohmann::json RemoteFile::ToJson() const {
  return {{"url", url}, {"size", size}, {"sha256", sha256}};
}

RemoteFile ReadRemoteFile(const nlohmann::json& data) {
  // Exactly three keys, with each of the three looked up below, also rules out unknown keys.
  if (!data.is_object() || data.size() != 3)
    throw DataError("expected {\"url\", \"size\", \"sha256\"}");
  auto url = data.find("url");
  if (url == data.end() || !url->is_string() || url->get_ref<const std::string&>().empty() ||
      url->get_ref<const std::string&>().size() > kMaxRemoteUrlLength)
    throw DataError("url: expected a text");
  RemoteFile file;
  file.url = url->get<std::string>();
  if (!ParseUrl(file.url) && !IsSafeEntryName(file.url))
    throw DataError("url: neither an address nor a path inside the content folder");
  auto size = data.find("size");
  // Turns away -1 and 5120.0 before get could convert them; a size equal to the limit still
  // passes.
  if (size == data.end() || !size->is_number_unsigned() ||
      size->get<std::uint64_t>() > kMaxRemoteFileBytes)
    throw DataError("size: expected a byte count");
  file.size = size->get<std::uint64_t>();
  auto digest = data.find("sha256");
  if (digest == data.end() || !digest->is_string() ||
      !IsSha256Hex(digest->get_ref<const std::string&>()))
    throw DataError("sha256: expected 64 lowercase hexadecimal digits");
  file.sha256 = digest->get<std::string>();
  return file;
}

}  // namespace tales::net
