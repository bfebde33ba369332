/*
 * Measures the unpacked bundles in a cache folder, chooses which of them should go and removes one
 * at a time. The listing feeds the choice, which works on its arguments alone and touches no disk.
 * A folder's modification time serves as the time it was last opened, so MarkOpened has to be
 * called on each use for the oldest-first order to hold. Sizes are kept in a map the caller passes
 * back in, which spares walking a known bundle again.
 */
#include "delivery/cache_budget.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "delivery/net/sha256.h"
#include "services/temporary_files.h"

namespace tales::addressables {
namespace fs = std::filesystem;

namespace {

std::uint64_t BytesUnder(const fs::path& folder) {
  std::uint64_t bytes = 0;
  std::error_code walkError;
  for (fs::recursive_directory_iterator file(folder, walkError), last; !walkError && file != last;
       file.increment(walkError)) {
    std::error_code sizeError;
    // The link itself is examined, not its target, so linked files add nothing.
    if (file->symlink_status(sizeError).type() != fs::file_type::regular) continue;
    const std::uintmax_t size = file->file_size(sizeError);
    if (!sizeError) bytes += size;
  }
  return bytes;
}

}  // namespace

std::vector<CachedBundle> ListCachedBundles(const fs::path& folder, BundleSizes& sizes) {
  std::vector<CachedBundle> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code entryError;
    if (!net::IsSha256Hex(it->path().filename().string()) ||
        it->symlink_status(entryError).type() != fs::file_type::directory)
      continue;
    CachedBundle bundle{it->path().filename().string(), it->path(), 0,
                        it->last_write_time(entryError)};
    if (entryError) continue;
    auto [known, added] = sizes.try_emplace(bundle.digest, 0);
    // Only a digest not yet in the map is measured.
    if (added) known->second = BytesUnder(bundle.folder);
    bundle.bytes = known->second;
    found.push_back(std::move(bundle));
  }
  std::set<std::string> present;
  for (const CachedBundle& bundle : found)
    present.insert(bundle.digest);
  // Forgets bundles that are gone, so one that comes back is measured afresh.
  std::erase_if(sizes, [&](const auto& known) { return !present.contains(known.first); });
  return found;
}

Collection ChooseCollection(std::vector<CachedBundle> cached,
                            const std::optional<std::set<std::string>>& named,
                            const std::set<std::string>& pinned, std::uint64_t budgetBytes) {
  Collection chosen;
  std::vector<CachedBundle> staying;
  std::uint64_t total = 0;
  for (CachedBundle& bundle : cached) {
    const bool isPinned = pinned.contains(bundle.digest);
    // Without a set of names, nothing counts as unnamed.
    if (!isPinned && named && !named->contains(bundle.digest)) {
      chosen.unnamed.push_back(std::move(bundle));
      continue;
    }
    // Pinned bundles use up budget but are never chosen, so the total can stay above it.
    total += bundle.bytes;
    if (!isPinned) staying.push_back(std::move(bundle));
  }
  std::sort(staying.begin(), staying.end(), [](const CachedBundle& a, const CachedBundle& b) {
    return a.lastOpened != b.lastOpened ? a.lastOpened < b.lastOpened : a.digest < b.digest;
  });
  for (CachedBundle& bundle : staying) {
    // With a budget of 100 and bundles of 60, 50 and 30, oldest first, the total of 140 drops to
    // 80 after the first, and the other two stay.
    if (total <= budgetBytes) break;
    total -= bundle.bytes;
    chosen.overBudget.push_back(std::move(bundle));
  }
  return chosen;
}

Result<void> RemoveCachedBundle(const CachedBundle& bundle) {
  // Made beside the bundle and renamed over, so a deletion that stops halfway leaves no partial
  // folder under the digest's name.
  Result<fs::path> aside = CreateTemporaryFolder(bundle.folder.parent_path());
  if (!aside) return aside.failure();
  std::error_code error;
  // Onto the empty temporary folder, which it replaces.
  fs::rename(bundle.folder, *aside, error);
  if (error) {
    std::error_code ignored;
    fs::remove(*aside, ignored);
    return Failure{"cannot move " + bundle.folder.string() + " aside: " + error.message(), error};
  }
  fs::remove_all(*aside, error);
  if (error) return Failure{"cannot remove " + aside->string() + ": " + error.message(), error};
  return {};
}

void MarkOpened(const fs::path& folder) {
  std::error_code ignored;
  fs::last_write_time(folder, fs::file_time_type::clock::now(), ignored);
}

}  // namespace tales::addressables
