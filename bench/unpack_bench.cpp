// An archive of 20,000 small entries: unpacked into a fresh folder of the cache, and an
// unpacked download of it ended while it unpacks, as quitting ends it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/main_thread_queue.h"
#include "delivery/net/static_server.h"
#include "delivery/net/unpacked_download.h"
#include "delivery/net/zip_archive.h"
#include "support/content_site.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

// Two benchmarks work on one archive, built and served over loopback by the first of them to run.
// One opens the zip straight from the served folder and extracts it repeatedly, without the
// network. The other downloads it through the server, waits until unpacking is visible on disk and
// then times only the destruction of the download object. Both give each iteration an output
// folder that does not exist yet, and keep the clean-up out of the measured time.
constexpr int kEntries = 20'000;

// The archive and a server of it, made once for the whole run.
struct Archive {
  Archive() {
    std::map<std::string, std::string> entries;
    // Entries are spread over 50 folders of 400 files each: number 123 becomes art/23/123.txt and
    // holds "entry 123" with a newline.
    for (int i = 0; i < kEntries; ++i)
      entries["art/" + std::to_string(i % 50) + "/" + std::to_string(i) + ".txt"] =
          "entry " + std::to_string(i) + "\n";
    testing::ContentSite site(dir / "site");
    file = site.AddZip("many.zip", entries);
    server = std::make_unique<net::StaticServer>(dir / "site");
    if (const Result<void> started = server->Start("127.0.0.1", 0); !started)
      throw std::runtime_error(started.error());
    url = "http://127.0.0.1:" + std::to_string(server->port()) + "/many.zip";
  }

  testing::TempDir dir;
  net::RemoteFile file;
  // Held by pointer so that it can be made after the archive is in place; being declared after the
  // folder, it is destroyed before it.
  std::unique_ptr<net::StaticServer> server;
  std::string url;
};

Archive& TheArchive() {
  static Archive archive;
  return archive;
}

void UnpackSmallEntries(benchmark::State& state) {
  Archive& archive = TheArchive();
  // Opened once, outside the loop, so reading the archive's directory is not part of the figure.
  auto reader = net::ZipReader::Open(archive.dir / "site" / "many.zip");
  if (!reader) {
    state.SkipWithError(reader.error().c_str());
    return;
  }
  const testing::TempDir cache;
  for (auto _ : state) {
    const Result<void> extracted = (*reader)->ExtractAll(cache / "entry");
    if (!extracted) state.SkipWithError(extracted.error().c_str());
    state.PauseTiming();
    // Without this, later iterations would extract over the files of the one before.
    std::filesystem::remove_all(cache / "entry");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

// From the moment the unpack is seen under way to the end of its owner.
void EndDuringUnpack(benchmark::State& state) {
  Archive& archive = TheArchive();
  MainThreadQueue queue;
  for (auto _ : state) {
    state.PauseTiming();
    auto cache = std::make_unique<testing::TempDir>();
    net::DownloadRequest request;
    request.url = archive.url;
    request.destination = *cache / "many.zip";
    request.expectedSize = archive.file.size;
    auto download = std::make_unique<net::UnpackedDownload>(
        queue, request, *cache / "entry", nullptr, [](const net::UnpackOutcome&) {});
    // The queue has to be drained by this thread while it waits, since nothing else here runs what
    // is posted to it. The short sleep keeps the polling from taking a whole core.
    while (!testing::UnpackUnderWay(cache->path())) {
      queue.Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    state.ResumeTiming();
    // The only timed step: how long a quitting program would be held up by the destructor.
    download.reset();
    state.PauseTiming();
    // Removed after the download is gone, so its folder outlives it; deleting the partly unpacked
    // files is not timed.
    cache.reset();
    state.ResumeTiming();
  }
}

}  // namespace
}  // namespace tales

int main(int argc, char** argv) {
  using namespace tales;
  benchmark::RegisterBenchmark("unpack_20000_small_entries", UnpackSmallEntries)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("end_during_unpack", EndDuringUnpack)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
