// What temporaries of our own cost: the start-up sweep over a cache of unpacked books with
// nothing to remove (its usual case), and making one temporary file (the name, read from
// /proc, and the O_EXCL creation) beside the whole write of a small file that uses it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "services/temporary_files.h"
#include "services/whole_file.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

// A cache of `books` folders of `files` pictures each, as unpacked bundles leave it.
void FillCache(const std::filesystem::path& cache, int books, int files) {
  for (int book = 0; book < books; ++book) {
    const auto folder = cache / "addressables" / "bundles" / std::to_string(book) / "art";
    std::filesystem::create_directories(folder);
    for (int file = 0; file < files; ++file)
      testing::WriteFile(folder / (std::to_string(file) + ".png"), "png");
  }
}

void BM_SweepACacheWithNothingStale(benchmark::State& state) {
  const testing::TempDir dir;
  FillCache(dir.path(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state)
    SweepStaleTemporaries(dir.path());
  state.counters["entries"] = static_cast<double>(state.range(0) * (state.range(1) + 2));
}
BENCHMARK(BM_SweepACacheWithNothingStale)
    ->Args({10, 20})
    ->Args({100, 50})
    ->Args({400, 50})
    ->Unit(benchmark::kMillisecond);

void BM_CreateTemporaryFile(benchmark::State& state) {
  const testing::TempDir dir;
  for (auto _ : state) {
    const Result<TemporaryFile> made = CreateTemporaryFile(dir.path());
    if (!made) {
      state.SkipWithError(made.error().c_str());
      break;
    }
    ::close(made->fd);
    ::unlink(made->path.c_str());
  }
}
BENCHMARK(BM_CreateTemporaryFile)->Unit(benchmark::kMicrosecond);

// Dominated by forcing the bytes and the rename to the disk.
void BM_ReplaceASmallFile(benchmark::State& state) {
  const testing::TempDir dir;
  const std::string bytes(200, 'x');
  for (auto _ : state)
    if (const Result<void> written = ReplaceFile(dir / "prefs.json", bytes); !written) {
      state.SkipWithError(written.error().c_str());
      break;
    }
}
BENCHMARK(BM_ReplaceASmallFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
