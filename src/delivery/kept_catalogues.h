#pragma once
// The content catalogues kept in the cache for runs without a connection: the last one fetched
// from each content source, as "<SHA-256 of the source>.json" in one folder. A source is what the
// user chose to take books from (an address, or a folder served on loopback), not the port a
// server happened to get, so the next start finds its copy whatever address it uses. A kept copy
// that cannot be read is renamed to "<SHA-256>.unusable" beside it, with a log line, and no
// longer counts. Nothing but the copies and their downloads, known by these names, is touched.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "delivery/content_catalog.h"

namespace tales::addressables {

class KeptCatalogues {
 public:
  KeptCatalogues(std::filesystem::path folder, const std::string& source, std::uint64_t maxBytes);

  // The source's kept copy, which a download of its catalogue is named for.
  std::filesystem::path Destination() const { return own_; }
  // The catalogue downloaded into `downloaded` (a temporary beside the destination), which then
  // becomes the source's kept copy, or why it cannot be used. The download is gone afterwards
  // either way.
  Result<Catalogue> Take(const std::filesystem::path& downloaded);

  // The source's own kept copy; none when there is none that can be used.
  std::optional<Catalogue> Own() { return Read(own_); }

  // What the kept copies list, for a run that cannot fetch a catalogue: each key as the source's
  // own copy lists it, else as the newest other copy does; a listing whose bundles `inCache`
  // holds goes before one whose it does not. None when no copy can be used.
  std::optional<Catalogue> Offline(const std::function<bool(const KeyInfo&)>& inCache);

  // The digest of every bundle a kept copy names; none when no copy can be read, so that a
  // cache without a usable catalogue is not taken for one whose bundles nothing names.
  std::optional<std::set<std::string>> NamedBundles();

 private:
  // The source's copy first, then the others from the newest.
  std::vector<std::filesystem::path> CopiesToRead() const;
  // None when the copy is missing or unusable; an unusable one is set aside.
  std::optional<Catalogue> Read(const std::filesystem::path& copy);

  std::filesystem::path folder_;
  std::filesystem::path own_;
  std::uint64_t maxBytes_;
};

}  // namespace tales::addressables
