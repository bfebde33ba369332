// Our static file server on loopback: requests per second for a small file over one kept-alive
// connection, throughput of a large file, and the time to answer a request on a fresh connection
// while 100 other connections are open and send nothing.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "delivery/net/static_server.h"
#include "support/loopback_socket.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

// Each benchmark here is a client of one server that runs in the same process and is shared
// through a function-local static, so the files are written and the server started once, by the
// first benchmark that runs. Replies are checked by size or status inside the timed loops, so a
// failed request is reported as an error instead of counting as a fast one. Two benchmarks keep
// one client for their whole loop, while the third makes a new one for each request.
constexpr std::size_t kSmallBytes = 1024;
// 64 shifted left by 20 is 67,108,864 bytes, or 64 MiB.
constexpr std::size_t kLargeBytes = 64 << 20;
constexpr int kIdleConnections = 100;

// The fixed seed gives the same bytes on each run. Whole 8-byte words are filled, so a size that
// is not a multiple of 8 would end in zero bytes; 1024 and 64 MiB both divide evenly.
std::string RandomBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::mt19937_64 random(11);
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    auto word = random();
    std::memcpy(bytes.data() + i, &word, 8);
  }
  return bytes;
}

// The served folder and its server, for the whole run.
struct Site {
  Site() {
    testing::WriteFile(dir / "site" / "small.json", RandomBytes(kSmallBytes));
    testing::WriteFile(dir / "site" / "large.zip", RandomBytes(kLargeBytes));
    // Port 0 lets the system pick a free port, which is why clients ask the server for its port
    // after the start.
    if (const Result<void> started = server.Start("127.0.0.1", 0); !started)
      throw std::runtime_error(started.error());
  }

  httplib::Client Client() {
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    client.set_read_timeout(std::chrono::seconds(60));
    return client;
  }

  // Declared before the server, which takes its path from it, and so destroyed after the server.
  testing::TempDir dir;
  net::StaticServer server{dir / "site"};
};

Site& TheSite() {
  static Site site;
  return site;
}

void SmallFile(benchmark::State& state) {
  auto client = TheSite().Client();
  for (auto _ : state) {
    auto response = client.Get("/small.json");
    if (!response || response->body.size() != kSmallBytes) state.SkipWithError("no small file");
  }
  state.SetItemsProcessed(state.iterations());
}

void LargeFile(benchmark::State& state) {
  auto client = TheSite().Client();
  for (auto _ : state) {
    std::size_t received = 0;
    // The receiver only counts the bytes, so the client does not gather 64 MiB in a string;
    // returning true keeps the transfer going.
    auto response = client.Get("/large.zip", [&](const char*, std::size_t length) {
      received += length;
      return true;
    });
    if (!response || received != kLargeBytes) state.SkipWithError("no large file");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLargeBytes));
}

void BesideIdleConnections(benchmark::State& state) {
  Site& site = TheSite();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<testing::LoopbackSocket>> idle;
    for (int i = 0; i < kIdleConnections; ++i)
      idle.push_back(std::make_unique<testing::LoopbackSocket>(site.server.port()));
    state.ResumeTiming();
    // The temporary client has no connection yet, so the time includes connecting. Opening and
    // closing the idle sockets stays outside it.
    auto response = site.Client().Get("/small.json");
    if (!response || response->status != 200) state.SkipWithError("not answered");
    state.PauseTiming();
    idle.clear();
    state.ResumeTiming();
  }
}

}  // namespace
}  // namespace tales

// Wall-clock time is used because the server's work and the waiting for it do not show in this
// thread's CPU time.
BENCHMARK(tales::SmallFile)->Name("small_file")->UseRealTime();
BENCHMARK(tales::LargeFile)->Name("large_file")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(tales::BesideIdleConnections)
    ->Name("request_beside_100_idle_connections")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_MAIN();
