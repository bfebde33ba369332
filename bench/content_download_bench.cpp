// A 50 MB bundle downloaded from a loopback web server (nginx when installed, else our own static
// server): by our downloader into the cache (temporary file, size and SHA-256 checked, renamed
// into place), by the addressable-content system as a book's bundle (the same, then unpacked),
// and by curl from the same server in the same run. Then a 100 MB book of a few hundred pictures
// and sounds from our own static server: whole (downloaded, checked, unpacked and in place), its
// archive unpacked alone with the reads it costs, and curl fetching the same archive. The
// throughputs and the ratios of ours to curl's are printed after the benchmarks.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "delivery/addressables.h"
#include "delivery/net/downloader.h"
#include "delivery/net/sha256.h"
#include "delivery/net/static_server.h"
#include "delivery/net/zip_archive.h"
#include "engine/engine.h"
#include "median_times.h"
#include "support/content_site.h"
#include "support/download_runner.h"
#include "support/nginx.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

// 50 << 20 is 52,428,800 bytes, the content of the bundle before it is packed.
constexpr std::size_t kBundleBytes = 50 << 20;
constexpr int kBookEntries = 400;
// 256 << 10 is 262,144 bytes, so 400 entries make 104,857,600 bytes, which is 100 MB before the
// scene file is added.
constexpr std::size_t kBookEntryBytes = 256 << 10;

// Fills the string eight bytes at a time from a seeded generator, so the same seed gives the same
// bytes in each run. A tail shorter than eight bytes stays zero: a size of 20 gets 16 random bytes
// and four zeros. The sizes used here are multiples of eight and leave no tail.
std::string Noise(std::size_t size, std::uint64_t seed) {
  std::string bytes(size, '\0');
  std::mt19937_64 random(seed);
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    auto word = random();
    std::memcpy(bytes.data() + i, &word, 8);
  }
  return bytes;
}

// The site on one server for the whole run.
struct Site {
  Site() {
    // Incompressible bytes, so the archive is as large as its content.
    testing::ContentSite site(dir / "site");
    bundle = site.AddZip("addressables/big.zip", {{"Big.json", R"({"objects": [])"},
                                                  {"art/noise.bin", Noise(kBundleBytes, 7)}});
    site.AddKey("Big", "Big", "Big.json", {bundle});
    testing::OpenToEveryone(dir.path());
    if (testing::HaveNginx()) {
      // The site must be written before either server is started on it. When nginx is not ready in
      // time the object is dropped and the constructor goes on to our own server, so after
      // construction exactly one of nginx and ours is set.
      nginx = std::make_unique<testing::Nginx>(dir / "nginx", dir / "site");
      if (nginx->WaitUntilReady()) {
        server = "nginx";
        url = nginx->Url("/");
        return;
      }
      nginx.reset();
    }
    ours = std::make_unique<net::StaticServer>(dir / "site");
    // Port 0 lets the system pick a free port, so the address can be put together only after Start
    // has succeeded. The url ends in a slash because callers append the bundle's relative url
    // straight to it.
    if (const Result<void> started = ours->Start("127.0.0.1", 0); !started)
      throw std::runtime_error(started.error());
    server = "tales serve";
    url = "http://127.0.0.1:" + std::to_string(ours->port()) + "/";
  }

  // Declared first and so destroyed last: the servers below go before the folder they serve is
  // removed.
  testing::TempDir dir;
  net::RemoteFile bundle;
  std::unique_ptr<testing::Nginx> nginx;
  std::unique_ptr<net::StaticServer> ours;
  std::string server;
  std::string url;
};

// Built on the first call and kept until the program ends. The benchmarks call this before their
// timed loops, so packing the bundle and starting the server are not measured.
Site& TheSite() {
  static Site site;
  return site;
}

// A book as packed content holds it: pictures and sounds that do not pack any smaller, and its
// scene, served by our own static server.
struct BookSite {
  BookSite() {
    std::map<std::string, std::string> entries{{"Book.json", R"({"objects": []})"}};
    // Even numbers become pictures and odd ones sounds, as in pictures/2.bin and sounds/3.bin. The
    // number is also the seed, so no two entries are meant to share their bytes.
    for (int i = 0; i < kBookEntries; ++i)
      entries[(i % 2 ? "sounds/" : "pictures/") + std::to_string(i) + ".bin"] =
          Noise(kBookEntryBytes, static_cast<std::uint64_t>(i));
    testing::ContentSite site(dir / "site");
    book = site.AddZip("addressables/book.zip", entries);
    site.AddKey("Book", "Book", "Book.json", {book});
    if (const Result<void> started = server.Start("127.0.0.1", 0); !started)
      throw std::runtime_error(started.error());
    url = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
  }

  testing::TempDir dir;
  net::RemoteFile book;
  // Its initializer uses dir, so dir must stay declared above it. The server is constructed before
  // the constructor's body writes the site, and is started after that.
  net::StaticServer server{dir / "site"};
  std::string url;
};

BookSite& TheBook() {
  static BookSite book;
  return book;
}

// What this process has read through read-like calls so far, from its own io counters.
struct ReadCounts {
  std::uint64_t calls = 0;
  std::uint64_t bytes = 0;
};

// The file holds pairs of a name and a running total, of which two are kept. The totals cover the
// whole process and never restart, so a caller takes the difference of two calls. Where the file
// can't be opened the loop doesn't run and both counts are zero.
ReadCounts ReadsSoFar() {
  std::ifstream io("/proc/self/io");
  ReadCounts counts;
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") counts.bytes = value;
    if (key == "syscr:") counts.calls = value;
  }
  return counts;
}

// Times one download of a key through a new engine. Each iteration gets an empty cache folder,
// since a bundle left by the one before could be found there instead of being fetched. Making the
// folder, the services and the engine is kept out of the time.
void FetchKey(benchmark::State& state, const std::string& url, const std::string& key) {
  for (auto _ : state) {
    state.PauseTiming();
    auto cache = std::make_unique<testing::TempDir>();
    AddressablesSettings settings;
    settings.server.url = url;
    settings.cacheFolder = cache->path();
    Services services;
    services.Make<tales::Addressables>(settings);
    Engine engine(std::move(services));
    state.ResumeTiming();
    auto download = engine.Service<tales::Addressables>().DownloadDependencies(key);
    // The engine is stepped without waiting for real frames: 1/60 is just the time it is told has
    // passed. Yielding lets other threads run between steps.
    while (!download->isDone()) {
      engine.Step(1.0 / 60);
      std::this_thread::yield();
    }
    if (download->status() != OperationStatus::Succeeded)
      state.SkipWithError(download->error().c_str());
    state.PauseTiming();
    // The folder is held by pointer so that it can be deleted here, while the clock is stopped,
    // and not at the end of the scope.
    cache.reset();
    state.ResumeTiming();
  }
}

void CurlFetch(benchmark::State& state, const std::string& url) {
  if (!testing::HasProgram("curl")) {
    state.SkipWithError("curl is not installed");
    return;
  }
  const testing::TempDir cache;
  for (auto _ : state) {
    // With --fail, curl exits with an error code on an HTTP error, so an error page is not counted
    // as a fetch.
    auto result = testing::RunProgram(
        {"curl", "--silent", "--fail", "--output", (cache / "bundle.zip").string(), url});
    if (result.exitCode != 0) state.SkipWithError(("curl failed: " + result.err).c_str());
  }
}

void WholeBook(benchmark::State& state) {
  BookSite& site = TheBook();
  FetchKey(state, site.url, "Book");
  // Counts the archive's bytes, not the unpacked ones, so that the rate can be set beside curl's
  // for the same file.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * site.book.size));
}

void CurlBook(benchmark::State& state) {
  BookSite& site = TheBook();
  CurlFetch(state, site.url + site.book.url);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * site.book.size));
}

// The unpack alone, from an archive already on the disk, with the reads it makes.
void UnpackBook(benchmark::State& state) {
  BookSite& site = TheBook();
  const testing::TempDir cache;
  ReadCounts reads;
  for (auto _ : state) {
    const ReadCounts before = ReadsSoFar();
    auto reader = net::ZipReader::Open(site.dir / "site" / site.book.url);
    const Result<void> extracted =
        reader ? (*reader)->ExtractAll(cache / "book") : Result<void>(reader.failure());
    const ReadCounts after = ReadsSoFar();
    reads.calls += after.calls - before.calls;
    reads.bytes += after.bytes - before.bytes;
    if (!extracted) state.SkipWithError(extracted.error().c_str());
    state.PauseTiming();
    // The next iteration must unpack into a folder that isn't there yet; removing this one is not
    // timed.
    std::filesystem::remove_all(cache / "book");
    state.ResumeTiming();
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["reads"] = static_cast<double>(reads.calls) / runs;
  // Averages over the reads of all iterations: 104,857,600 bytes in 400 reads would show as 256.
  // With no reads counted it shows 0 and avoids a division by zero.
  state.counters["KB_per_read"] =
      reads.calls == 0 ? 0
                       : static_cast<double>(reads.bytes) / static_cast<double>(reads.calls) / 1024;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * site.book.size));
}

void OurDownloader(benchmark::State& state) {
  Site& site = TheSite();
  const testing::TempDir cache;
  for (auto _ : state) {
    net::DownloadRequest request;
    request.url = site.url + site.bundle.url;
    request.destination = cache / "bundle.zip";
    // The size and digest come from the site's own record of the archive, so checking them is part
    // of the measured work.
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
  FetchKey(state, site.url, "Big");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * site.bundle.size));
}

void Curl(benchmark::State& state) {
  Site& site = TheSite();
  CurlFetch(state, site.url + site.bundle.url);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * site.bundle.size));
}

// Takes seconds per benchmark, keyed by the names registered in main. A benchmark that has no
// time, such as one filtered out, gets no row; without curl's time the rows lose just their ratio.
void Compare(const std::map<std::string, double>& seconds) {
  auto throughput = [&](const char* name) -> std::optional<double> {
    auto found = seconds.find(name);
    if (found == seconds.end()) return std::nullopt;
    // Bytes over seconds over 1 << 20: an archive of 52,428,800 bytes in 0.05 s gives 1000 MB/s.
    return static_cast<double>(TheSite().bundle.size) / found->second / (1 << 20);
  };
  auto curl = throughput("curl");
  std::printf("\n%u MB bundle from %s on loopback\n", static_cast<unsigned>(kBundleBytes >> 20),
              TheSite().server.c_str());
  for (const char* name : {"our_downloader", "addressable_bundle", "curl"}) {
    auto mine = throughput(name);
    if (!mine) continue;
    std::printf("%-20s %10.0f MB/s", name, *mine);
    // Above 1 means faster than curl: 500 MB/s against 1000 prints 0.50x. Curl's own row prints
    // 1.00x.
    if (curl) std::printf("   %.2fx curl", *mine / *curl);
    std::printf("\n");
  }
  auto book = [&](const char* name) -> std::optional<double> {
    auto found = seconds.find(name);
    if (found == seconds.end()) return std::nullopt;
    return static_cast<double>(TheBook().book.size) / found->second / (1 << 20);
  };
  auto curlBook = book("curl_book");
  std::printf("\n%.0f MB book of %d files from tales serve on loopback\n",
              static_cast<double>(TheBook().book.size) / (1 << 20), kBookEntries);
  // unpack_book involves no download, so its ratio sets the speed of unpacking against that of
  // curl's fetch.
  for (const char* name : {"whole_book", "unpack_book", "curl_book"}) {
    auto mine = book(name);
    if (!mine) continue;
    std::printf("%-20s %10.0f MB/s", name, *mine);
    if (curlBook) std::printf("   %.2fx curl", *mine / *curlBook);
    std::printf("\n");
  }
}

}  // namespace
}  // namespace tales

int main(int argc, char** argv) {
  using namespace tales;
  // Real time is measured because much of the work happens outside the benchmark's thread, in
  // curl's process for one, and its CPU time would miss that.
  benchmark::RegisterBenchmark("our_downloader", OurDownloader)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("addressable_bundle", AddressableBundle)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("curl", Curl)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("whole_book", WholeBook)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("unpack_book", UnpackBook)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("curl_book", CurlBook)->Unit(benchmark::kMillisecond)->UseRealTime();
  // Initialize takes out the flags it knows, so whatever is left after it is an error.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  // Must follow the run, which fills in the times through the reporter. It asks for both sites for
  // its headings, so a site that no benchmark used is built here.
  Compare(times.seconds);
  benchmark::Shutdown();
  return 0;
}
