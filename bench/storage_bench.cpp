// Save and load of a user record and of a list of 1,000 events through save files, and the same
// work done by Mono's BinaryFormatter (the save-file test peer, which times itself). The ratio of
// the two is printed after the benchmarks. A save waits for the disk; the floor beside it is one
// write and sync of the same bytes to a file that already exists, the least a save that
// survives a crash can cost.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "median_times.h"
#include "shell/storage_handler.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

// The same records as the peer's bench.
GameUserData User() {
  return {"9f0c2a", "Маша", 120, 100000000000, 1, 6};
}

EventDataList Events() {
  EventDataList events;
  for (int i = 0; i < 1000; ++i)
    events.push_back({"event " + std::to_string(i), i * 60, i * 60 + 30});
  return events;
}

void Save(benchmark::State& state, const SaveRecord& record) {
  const testing::TempDir dir;
  const StorageHandler storage(dir.path());
  for (auto _ : state)
    storage.SaveData(record, "save");
}

void Load(benchmark::State& state, const SaveRecord& record) {
  const testing::TempDir dir;
  const StorageHandler storage(dir.path());
  storage.SaveData(record, "save");
  for (auto _ : state)
    benchmark::DoNotOptimize(storage.LoadData("save"));
}

void SyncFloor(benchmark::State& state, const SaveRecord& record) {
  const testing::TempDir dir;
  const std::string bytes = EncodeSaveFile(record);
  const std::string file = (dir / "floor").string();
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot create the file");
    return;
  }
  for (auto _ : state) {
    if (pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
        fsync(fd) != 0)
      state.SkipWithError("cannot write the file");
  }
  close(fd);
}

// The codec alone, without the file system (the saves above wait for the disk).
void Encode(benchmark::State& state, const SaveRecord& record) {
  for (auto _ : state)
    benchmark::DoNotOptimize(EncodeSaveRecord(record));
}

void Decode(benchmark::State& state, const SaveRecord& record) {
  const std::string bytes = EncodeSaveRecord(record);
  for (auto _ : state)
    benchmark::DoNotOptimize(DecodeSaveRecord(bytes));
}

// `ours` in seconds by name; the peer prints nanoseconds.
void ComparePeer(const std::map<std::string, double>& ours) {
  if (!testing::HasSavePeer()) {
    std::printf("\nMono's BinaryFormatter: not measured (mono or the peer is missing)\n");
    return;
  }
  const testing::TempDir dir;
  const testing::ProgramResult peer = testing::RunSavePeer({"bench", dir.path().string()});
  if (peer.exitCode != 0) {
    std::printf("\nMono's BinaryFormatter: the peer failed: %s\n", peer.err.c_str());
    return;
  }
  std::printf("\n%-12s %14s %14s %10s\n", "operation", "ours (ns)", "Mono (ns)", "Mono/ours");
  std::istringstream lines(peer.out);
  std::string name;
  for (double mono = 0; lines >> name >> mono;) {
    const auto found = ours.find(name);
    if (found == ours.end()) continue;
    const double nanoseconds = found->second * 1e9;
    std::printf("%-12s %14.0f %14.0f %10.2f\n", name.c_str(), nanoseconds, mono,
                mono / nanoseconds);
  }
}

}  // namespace
}  // namespace tales

int main(int argc, char** argv) {
  using namespace tales;
  const SaveRecord user = User();
  const SaveRecord events = Events();
  benchmark::RegisterBenchmark("save_user", Save, user);
  benchmark::RegisterBenchmark("sync_floor_user", SyncFloor, user);
  benchmark::RegisterBenchmark("load_user", Load, user);
  benchmark::RegisterBenchmark("save_events", Save, events);
  benchmark::RegisterBenchmark("load_events", Load, events);
  benchmark::RegisterBenchmark("encode_user", Encode, user);
  benchmark::RegisterBenchmark("decode_user", Decode, user);
  benchmark::RegisterBenchmark("encode_events", Encode, events);
  benchmark::RegisterBenchmark("decode_events", Decode, events);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  ComparePeer(times.seconds);
  benchmark::Shutdown();
  return 0;
}
