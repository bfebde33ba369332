#pragma once
// The budget of the bundle cache: what it holds on the disk, and which bundles go so that it
// keeps within its budget. A bundle no kept catalogue names any more (a replaced edition) goes
// first; then, while the cache is over its budget, the least recently opened. A bundle that is
// open or on its way is never chosen. A bundle's folder carries the time it was last opened as
// its modification time (the time it was unpacked until it is opened).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"

namespace tales::addressables {

struct CachedBundle {
  std::string digest;
  std::filesystem::path folder;
  std::uint64_t bytes = 0;  // of the files in it
  std::filesystem::file_time_type lastOpened;
};

// What each bundle was counted to hold, by digest. A bundle's files never change once it is in
// the cache, so a bundle counted once is not walked again.
using BundleSizes = std::map<std::string, std::uint64_t>;

// The bundles in FOLDER: its sub-folders named by a SHA-256 digest; nothing else counts. Those
// `sizes` does not know are walked and added to it; those gone from the folder leave it.
std::vector<CachedBundle> ListCachedBundles(const std::filesystem::path& folder,
                                            BundleSizes& sizes);

struct Collection {
  std::vector<CachedBundle> unnamed;     // no catalogue names them
  std::vector<CachedBundle> overBudget;  // the least recently opened, beyond the budget
};

// What to remove from `cached`. Without `named` (no catalogue could be read) nothing counts as
// unnamed; `pinned` are open or on their way and stay whatever the budget.
Collection ChooseCollection(std::vector<CachedBundle> cached,
                            const std::optional<std::set<std::string>>& named,
                            const std::set<std::string>& pinned, std::uint64_t budgetBytes);

// Moves the bundle's folder aside under a temporary name, then removes it: a removal cut short
// leaves a temporary for the next start to sweep, never a partial bundle passing for a whole one.
Result<void> RemoveCachedBundle(const CachedBundle& bundle);

// Notes that the bundle in FOLDER was opened now; a failure only costs it its place in the order.
void MarkOpened(const std::filesystem::path& folder);

}  // namespace tales::addressables
