// A 50 MB bundle downloaded from a loopback web server (nginx when installed, else our own static
// server): by our downloader into the cache (temporary file, size and SHA-256 checked, renamed
// into place), by the addressable-content system as a book's bundle (the same, then unpacked),
// and by curl from the same server in the same run. The throughputs and the ratio of ours to
// curl's are printed after the benchmarks.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "delivery/addressables.h"
#include "delivery/net/downloader.h"
#include "delivery/net/sha256.h"
#include "delivery/net/static_server.h"
#include "engine/engine.h"
#include "median_times.h"
#include "support/content_site.h"
#include "support/download_runner.h"
#include "support/nginx.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

constexpr std::size_t kBundleBytes = 50 << 20;

// The site on one server for the whole run.
struct Site {
  Site() {
    // Incompressible bytes, so the archive is as large as its content.
    std::string bytes(kBundleBytes, '\0');
    std::mt19937_64 random(7);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      auto word = random();
      std::memcpy(bytes.data() + i, &word, 8);
    }
    testing::ContentSite site(dir / "site");
    bundle = site.AddZip("addressables/big.zip",
                         {{"Big.json", R"({"objects": [])"}, {"art/noise.bin", bytes}});
    site.AddKey("Big", "Big", "Big.json", {bundle});
    testing::OpenToEveryone(dir.path());
    if (testing::HaveNginx()) {
      nginx = std::make_unique<testing::Nginx>(dir / "nginx", dir / "site");
      if (nginx->WaitUntilReady()) {
        server = "nginx";
        url = nginx->Url("/");
        return;
      }
      nginx.reset();
    }
    ours = std::make_unique<net::StaticServer>(dir / "site");
    if (const Result<void> started = ours->Start("127.0.0.1", 0); !started)
      throw std::runtime_error(started.error());
    server = "tales serve";
    url = "http://127.0.0.1:" + std::to_string(ours->port()) + "/";
  }

  testing::TempDir dir;
  net::RemoteFile bundle;
  std::unique_ptr<testing::Nginx> nginx;
  std::unique_ptr<net::StaticServer> ours;
  std::string server;
  std::string url;
};

Site& TheSite() {
  static Site site;
  return site;
}

void OurDownloader(benchmark::State& state) {
  Site& site = TheSite();
  const testing::TempDir cache;
  for (auto _ : state) {
    net::DownloadRequest request;
    request.url = site.url + site.bundle.url;
    request.destination = cache / "bundle.zip";
    request.expectedSize = site.bundle.size;
    request.expectedSha256 = site.bundle.sha256;
    auto finished = testing::DownloadToEnd(request);
    if (finished.result.status != net::DownloadStatus::kOk)
      state.SkipWithError(finished.result.message.c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * site.bundle.size));
}

void AddressableBundle(benchmark::State& state) {
  Site& site = TheSite();
  for (auto _ : state) {
    state.PauseTiming();
    auto cache = std::make_unique<testing::TempDir>();
    AddressablesSettings settings;
    settings.server.url = site.url;
    settings.cacheFolder = cache->path();
    Services services;
    services.Make<Addressables>(settings);
    Engine engine(std::move(services));
    state.ResumeTiming();
    auto download = engine.Service<Addressables>().DownloadDependencies("Big");
    while (!download->isDone()) {
      engine.Step(1.0 / 60);
      std::this_thread::yield();
    }
    if (download->status() != OperationStatus::Succeeded)
      state.SkipWithError(download->error().c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * site.bundle.size));
}

void Curl(benchmark::State& state) {
  Site& site = TheSite();
  if (!testing::HasProgram("curl")) {
    state.SkipWithError("curl is not installed");
    return;
  }
  const testing::TempDir cache;
  for (auto _ : state) {
    auto result =
        testing::RunProgram({"curl", "--silent", "--fail", "--output",
                             (cache / "bundle.zip").string(), site.url + site.bundle.url});
    if (result.exitCode != 0) state.SkipWithError(("curl failed: " + result.err).c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * site.bundle.size));
}

void Compare(const std::map<std::string, double>& seconds) {
  auto throughput = [&](const char* name) -> std::optional<double> {
    auto found = seconds.find(name);
    if (found == seconds.end()) return std::nullopt;
    return static_cast<double>(TheSite().bundle.size) / found->second / (1 << 20);
  };
  auto curl = throughput("curl");
  std::printf("\n%u MB bundle from %s on loopback\n", static_cast<unsigned>(kBundleBytes >> 20),
              TheSite().server.c_str());
  for (const char* name : {"our_downloader", "addressable_bundle", "curl"}) {
    auto mine = throughput(name);
    if (!mine) continue;
    std::printf("%-20s %10.0f MB/s", name, *mine);
    if (curl) std::printf("   %.2fx curl", *mine / *curl);
    std::printf("\n");
  }
}

}  // namespace
}  // namespace tales

int main(int argc, char** argv) {
  using namespace tales;
  benchmark::RegisterBenchmark("our_downloader", OurDownloader)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("addressable_bundle", AddressableBundle)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("curl", Curl)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  Compare(times.seconds);
  benchmark::Shutdown();
  return 0;
}
