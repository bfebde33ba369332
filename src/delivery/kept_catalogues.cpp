/*
 * Keeps one catalogue file per content source in a folder and answers from these files when no
 * catalogue can be fetched. Take checks a download and renames it over the source's copy; Offline
 * and NamedBundles walk the list from CopiesToRead and merge what Read returns. A missing copy is
 * passed over quietly, while an unusable one is renamed so that it is not picked up again.
 */
#include "delivery/kept_catalogues.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "delivery/net/sha256.h"
#include "services/whole_file.h"

namespace tales::addressables {
namespace {

namespace fs = std::filesystem;

// The catalogue in FILE, none when there is no file, or why it cannot be used.
Result<std::optional<Catalogue>> ReadCatalogueFile(const fs::path& file, std::uint64_t maxBytes) {
  const Result<std::optional<std::string>> text = ReadWholeFile(file, maxBytes);
  if (!text) return text.failure();
  if (!*text) return std::optional<Catalogue>();
  try {
    return std::optional<Catalogue>(ParseCatalogue(**text));
  } catch (const DataError& error) {
    return Failure{error.what()};
  }
}

// Only files named as this folder names its copies are ever read or set aside.
bool IsKeptCopy(const fs::directory_entry& entry) {
  // symlink_status does not follow links, so a link named like a copy is not a regular file here
  // and is left alone.
  std::error_code error;
  return entry.path().extension() == ".json" && net::IsSha256Hex(entry.path().stem().string()) &&
         entry.symlink_status(error).type() == fs::file_type::regular;
}

}  // namespace

// own_ is built from the member folder_, since the parameter has been moved from by then; folder_
// must stay declared before own_.
KeptCatalogues::KeptCatalogues(fs::path folder, const std::string& source, std::uint64_t maxBytes)
    : folder_(std::move(folder)),
      own_(folder_ / (net::Sha256Hex(source) + ".json")),
      maxBytes_(maxBytes) {}

Result<Catalogue> KeptCatalogues::Take(const fs::path& downloaded) {
  if (downloaded.empty()) return Failure{"the download left no file"};
  Result<std::optional<Catalogue>> fresh = ReadCatalogueFile(downloaded, maxBytes_);
  // The download is our own temporary: it becomes the kept copy, or it goes.
  std::error_code error;
  bool moved = false;
  if (fresh && *fresh) {
    // A failed rename costs only the copy for offline runs: the catalogue already parsed is still
    // returned.
    fs::rename(downloaded, own_, error);
    moved = !error;
    if (error) Log("Content catalogue not kept for a run without a connection: " + error.message());
  }
  if (!moved) fs::remove(downloaded, error);
  if (!fresh) return fresh.failure();
  if (!*fresh) return Failure{"the download left no file"};
  return std::move(**fresh);
}

std::optional<Catalogue> KeptCatalogues::Offline(
    const std::function<bool(const KeyInfo&)>& inCache) {
  std::optional<Catalogue> merged;
  for (const fs::path& copy : CopiesToRead()) {
    std::optional<Catalogue> kept = Read(copy);
    if (!kept) continue;
    if (!merged) {
      merged = std::move(kept);
      continue;
    }
    for (auto& [key, listing] : kept->keys) {
      auto [known, added] = merged->keys.try_emplace(key, listing);
      // try_emplace is given an lvalue and leaves the listing intact when the key is known, so it
      // can be moved here. If the own copy's listing of K is not in the cache and an older copy's
      // is, the older one takes its place; a cached listing is not replaced by a later copy.
      if (!added && !inCache(known->second) && inCache(listing)) known->second = std::move(listing);
    }
  }
  return merged;
}

std::optional<std::set<std::string>> KeptCatalogues::NamedBundles() {
  std::optional<std::set<std::string>> named;
  for (const fs::path& copy : CopiesToRead()) {
    std::optional<Catalogue> kept = Read(copy);
    if (!kept) continue;
    // Set even when the copy lists no keys: an empty set means nothing is named, none means no
    // copy could be read.
    if (!named) named.emplace();
    for (const auto& [key, listing] : kept->keys)
      for (const BundleInfo& bundle : listing.bundles)
        named->insert(bundle.sha256);
  }
  return named;
}

std::vector<fs::path> KeptCatalogues::CopiesToRead() const {
  std::vector<std::pair<fs::file_time_type, fs::path>> others;
  std::error_code error;
  // A folder that is missing or fails midway ends the walk; the copies found so far and own_ are
  // still returned.
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::error_code timeError;
    const fs::file_time_type written = it->last_write_time(timeError);
    if (it->path() != own_ && IsKeptCopy(*it) && !timeError)
      others.emplace_back(written, it->path());
  }
  std::sort(others.begin(), others.end(), std::greater<>());
  std::vector<fs::path> copies{own_};
  for (auto& [written, copy] : others)
    copies.push_back(std::move(copy));
  return copies;
}

std::optional<Catalogue> KeptCatalogues::Read(const fs::path& copy) {
  Result<std::optional<Catalogue>> kept = ReadCatalogueFile(copy, maxBytes_);
  if (kept) return std::move(*kept);
  fs::path aside = fs::path(copy).replace_extension(".unusable");
  std::error_code error;
  fs::rename(copy, aside, error);
  Log("Kept content catalogue " + copy.string() + " is unusable (" + kept.error() + "); " +
      (error ? "it cannot be set aside: " + error.message() : "set aside as " + aside.string()));
  return std::nullopt;
}

}  // namespace tales::addressables
