// What a run without a connection reads before its first book opens: the catalogues kept from 1,
// 4 and 16 content sources, 1,000 keys each, merged with the cache's bundle folders consulted
// for every key that more than one copy lists.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "delivery/kept_catalogues.h"
#include "delivery/net/sha256.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

constexpr int kKeys = 1000;

// Copies of even numbers list one edition of each book, those of odd numbers another.
std::string CatalogueText(int copy) {
  nlohmann::json keys = nlohmann::json::object();
  for (int key = 0; key < kKeys; ++key) {
    const std::string name = "Book" + std::to_string(key);
    keys[name] = {{"scene", {{"name", name}, {"path", "Books/" + name}, {"file", name + ".json"}}},
                  {"bundles",
                   {{{"url", "addressables/" + name + ".zip"},
                     {"size", 5120},
                     {"sha256", net::Sha256Hex(name + " edition " + std::to_string(copy % 2))}}}}};
  }
  return nlohmann::json{{"format", 1}, {"keys", keys}}.dump(2);
}

void BM_OfflineCatalogue(benchmark::State& state) {
  const testing::TempDir dir;
  const auto copies = static_cast<int>(state.range(0));
  for (int copy = 0; copy < copies; ++copy)
    testing::WriteFile(
        dir / "sources" / (net::Sha256Hex("source " + std::to_string(copy)) + ".json"),
        CatalogueText(copy));
  // Half the books of the first edition are cached.
  for (int key = 0; key < kKeys; key += 2)
    std::filesystem::create_directories(
        dir / "bundles" / net::Sha256Hex("Book" + std::to_string(key) + " edition 0"));
  addressables::KeptCatalogues kept(dir / "sources", "source 0", 4 << 20);
  const auto inCache = [&](const addressables::KeyInfo& key) {
    return std::filesystem::is_directory(dir / "bundles" / key.bundles.front().sha256);
  };
  for (auto _ : state)
    benchmark::DoNotOptimize(kept.Offline(inCache));
}
BENCHMARK(BM_OfflineCatalogue)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
