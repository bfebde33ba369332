// What one collection of the bundle cache costs the main thread when it removes nothing: the
// first of a run walks every bundle folder for its size; a later one, after a download, only
// looks at the folders, whose sizes it knows. 100 and 1,000 bundles of 20 files each.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>
#include <string>

#include "delivery/cache_budget.h"
#include "delivery/net/sha256.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

constexpr int kFilesPerBundle = 20;

// The cache's bundles, all named by the catalogue.
std::set<std::string> FillCache(const testing::TempDir& dir, int bundles) {
  std::set<std::string> named;
  for (int bundle = 0; bundle < bundles; ++bundle) {
    const std::string digest = net::Sha256Hex("bundle " + std::to_string(bundle));
    named.insert(digest);
    for (int file = 0; file < kFilesPerBundle; ++file)
      testing::WriteFile(dir / digest / "art" / (std::to_string(file) + ".png"),
                         std::string(4096, 'x'));
  }
  return named;
}

void Collect(const testing::TempDir& dir, const std::set<std::string>& named,
             addressables::BundleSizes& sizes) {
  addressables::Collection chosen = addressables::ChooseCollection(
      addressables::ListCachedBundles(dir.path(), sizes), named, {}, std::uint64_t{2} << 30);
  benchmark::DoNotOptimize(chosen);
}

void BM_FirstCollection(benchmark::State& state) {
  const testing::TempDir dir;
  const std::set<std::string> named = FillCache(dir, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    addressables::BundleSizes sizes;
    Collect(dir, named, sizes);
  }
}
BENCHMARK(BM_FirstCollection)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LaterCollection(benchmark::State& state) {
  const testing::TempDir dir;
  const std::set<std::string> named = FillCache(dir, static_cast<int>(state.range(0)));
  addressables::BundleSizes sizes;
  Collect(dir, named, sizes);
  for (auto _ : state)
    Collect(dir, named, sizes);
}
BENCHMARK(BM_LaterCollection)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
