// Loading scene files against simdjson's DOM parse and nlohmann-json's plain parse of the same
// file: a scene of 10,000 objects with two components each, and one of 100,000 static sprites.
// The ratios are printed after the benchmarks, with the memory each object holds after a first
// load into a fresh process (the object pool keeps its chunks, so a later load costs less).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "app/engine_types.h"
#include "engine/engine.h"
#include "median_times.h"
#include "support/temp_dir.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {
namespace {

std::string MixedScene(int objects) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < objects; ++i)
    list.push_back({{"name", "Object " + std::to_string(i)},
                    {"position", {i % 100, i / 100, 0}},
                    {"components",
                     {{{"type", "SpriteRenderer"}, {"sortingOrder", i % 360}},
                      {{"type", "Text"}, {"text", "label " + std::to_string(i)}}}}});
  return nlohmann::json{{"objects", list}}.dump(1);
}

std::string SpriteScene(int objects) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < objects; ++i)
    list.push_back({{"name", "Tile " + std::to_string(i)},
                    {"position", {i % 300, i / 300}},
                    {"components", {{{"type", "SpriteRenderer"}, {"sprite", "tile"}}}}});
  nlohmann::json sprites = {{"tile", {{"shape", "rectangle"}, {"size", {1, 1}}}}};
  return nlohmann::json{{"sprites", sprites}, {"objects", list}}.dump(1);
}

struct Files {
  Files() {
    std::ofstream(mixed) << MixedScene(10'000);
    std::ofstream(sprites) << SpriteScene(100'000);
    std::ofstream(empty) << R"({"objects": []})";
  }
  testing::TempDir dir;
  std::filesystem::path mixed = dir / "mixed.json";
  std::filesystem::path sprites = dir / "sprites.json";
  std::filesystem::path empty = dir / "empty.json";
};

Files& TheFiles() {
  static Files files;
  return files;
}

// Heap in use, the large blocks that malloc maps apart included.
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

void Load(benchmark::State& state, const std::filesystem::path& file) {
  RegisterEngineTypes();
  Engine engine;
  engine.RegisterScene({"Scene", "Scenes/Scene", file});
  engine.RegisterScene({"Empty", "Scenes/Empty", TheFiles().empty});
  engine.LoadSceneNow("Empty");
  for (auto _ : state) {
    engine.LoadSceneNow("Scene");
    state.PauseTiming();
    engine.LoadSceneNow("Empty");
    state.ResumeTiming();
  }
}

// The heap one first load of `file` adds, per object, measured in a child process whose pool
// and heap have never held a scene. Negative when the child fails.
double FirstLoadBytesPerObject(const std::filesystem::path& file, int objects) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    RegisterEngineTypes();
    double perObject = -1;
    {
      Engine engine;
      engine.RegisterScene({"Scene", "Scenes/Scene", file});
      engine.RegisterScene({"Empty", "Scenes/Empty", TheFiles().empty});
      engine.LoadSceneNow("Empty");
      const double before = HeapInUse();
      engine.LoadSceneNow("Scene");
      perObject = (HeapInUse() - before) / objects;
    }
    const bool written = ::write(pipe[1], &perObject, sizeof perObject) == sizeof perObject;
    ::_exit(written ? 0 : 1);
  }
  ::close(pipe[1]);
  double perObject = -1;
  if (child < 0 || ::read(pipe[0], &perObject, sizeof perObject) != sizeof perObject)
    perObject = -1;
  ::close(pipe[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return perObject;
}

void Parse(benchmark::State& state, const std::filesystem::path& file) {
  for (auto _ : state) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    benchmark::DoNotOptimize(nlohmann::json::parse(text.str()));
  }
}

// The file read and parsed into simdjson's DOM, as the loader reads it before it builds.
void SimdjsonParse(benchmark::State& state, const std::filesystem::path& file) {
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::padded_string text;
    if (simdjson::padded_string::load(file.string()).get(text) != simdjson::SUCCESS) return;
    simdjson::dom::element root;
    benchmark::DoNotOptimize(parser.parse(text).get(root));
  }
}

// The same with a new parser for each file, as a load has: a parser kept from one load to the
// next would hold about three times the largest file read so far.
void SimdjsonFreshParse(benchmark::State& state, const std::filesystem::path& file) {
  for (auto _ : state) {
    simdjson::padded_string text;
    if (simdjson::padded_string::load(file.string()).get(text) != simdjson::SUCCESS) return;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    benchmark::DoNotOptimize(parser.parse(text).get(root));
  }
}

void Compare(const std::map<std::string, double>& seconds,
             const std::map<std::string, double>& bytes) {
  std::printf("\n%-18s %10s %14s %8s %13s %8s %15s %8s %14s\n", "scene", "load (ms)",
              "simdjson (ms)", "ratio", "fresh (ms)", "ratio", "nlohmann (ms)", "ratio",
              "B/object (1st)");
  for (const char* name : {"mixed_10000", "sprites_100000"}) {
    auto load = seconds.find(std::string("load_") + name);
    auto simd = seconds.find(std::string("simdjson_parse_") + name);
    auto fresh = seconds.find(std::string("simdjson_fresh_parse_") + name);
    auto parse = seconds.find(std::string("nlohmann_parse_") + name);
    if (load == seconds.end() || simd == seconds.end() || fresh == seconds.end() ||
        parse == seconds.end())
      continue;
    std::printf("%-18s %10.2f %14.2f %8.2f %13.2f %8.2f %15.1f %8.2f %14.0f\n", name,
                load->second * 1e3, simd->second * 1e3, load->second / simd->second,
                fresh->second * 1e3, load->second / fresh->second, parse->second * 1e3,
                load->second / parse->second, bytes.at(name));
  }
  // What most of an object's bytes are: its own and its components'.
  std::printf("GameObject %zu B, SpriteRenderer %zu B, Text %zu B\n", sizeof(GameObject),
              sizeof(SpriteRenderer), sizeof(Text));
}

}  // namespace
}  // namespace tales

int main(int argc, char** argv) {
  using namespace tales;
  const Files& files = TheFiles();
  benchmark::RegisterBenchmark("load_mixed_10000", Load, files.mixed)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("simdjson_parse_mixed_10000", SimdjsonParse, files.mixed)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("simdjson_fresh_parse_mixed_10000", SimdjsonFreshParse, files.mixed)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("nlohmann_parse_mixed_10000", Parse, files.mixed)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("load_sprites_100000", Load, files.sprites)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("simdjson_parse_sprites_100000", SimdjsonParse, files.sprites)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("simdjson_fresh_parse_sprites_100000", SimdjsonFreshParse,
                               files.sprites)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("nlohmann_parse_sprites_100000", Parse, files.sprites)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Before any benchmark has loaded a scene in this process, which each child would inherit.
  const std::map<std::string, double> bytes = {
      {"mixed_10000", FirstLoadBytesPerObject(files.mixed, 10'000)},
      {"sprites_100000", FirstLoadBytesPerObject(files.sprites, 100'000)}};
  MedianTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  Compare(times.seconds, bytes);
  benchmark::Shutdown();
  return 0;
}
