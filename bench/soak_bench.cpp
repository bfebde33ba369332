// A long headless run that switches between two scenes every 600 frames, reporting how much the
// resident memory grew between a short warm-up run and the long one. Memory that grows with the
// number of frames or scene loads shows here; run the same content under the sanitizer build of
// `tales` for leaks (set TALES_SOAK_DIR to a new or empty folder to keep the content and
// script there).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

constexpr long long kFramesPerScene = 600;
constexpr long long kWarmUpFrames = 12'000;
constexpr long long kSoakFrames = 1'000'000;

// A scene with a little of everything a tale holds, and a way on to the other scene.
std::string SceneJson(const std::string& next) {
  std::ostringstream scene;
  scene << R"({"sprites": {"dot": {"shape": "circle", "color": "#e98a5b", "label": "A"}},
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Title", "components": [{"type": "Text", "text": "Сказка", "size": [6, 1]}]},
    {"name": "Button", "position": [2, 2], "components": [
      {"type": "Image", "sprite": "dot"}, {"type": "Button"}]},
    {"name": "Ball", "components": [
      {"type": "SpriteRenderer", "sprite": "dot"}, {"type": "CircleCollider2D", "radius": 0.5}]},
    {"name": "Story", "components": [{"type": "Flowchart"}]},
    {"name": "Next", "components": [{"type": "NS", "sceneName": ")"
        << next << R"("}]}
  ]})";
  return scene.str();
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The content folder and a script for `frames` frames; returns the arguments of the run.
std::vector<std::string> Prepare(const std::filesystem::path& folder, long long frames) {
  Write(folder / "content" / "settings.json", R"({"firstScene": "Meadow"})");
  Write(folder / "content" / "scenes" / "Meadow.json", SceneJson("Forest"));
  Write(folder / "content" / "scenes" / "Forest.json", SceneJson("Meadow"));
  std::ostringstream script;
  for (long long at = kFramesPerScene; at < frames; at += kFramesPerScene)
    script << "at " << at << "\ncall Next BeginTransition\n";
  auto name = "soak-" + std::to_string(frames) + ".txt";
  Write(folder / name, script.str());
  return {"--headless",
          "--frames",
          std::to_string(frames),
          "--script",
          (folder / name).string(),
          "--content",
          (folder / "content").string(),
          "--data-dir",
          (folder / "data").string()};
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Play(const std::vector<std::string>& words) {
  std::ostringstream out, err;
  if (app::RunHeadless(words, out, err) != 0) throw std::runtime_error(err.str());
}

void BM_SoakSceneSwitches(benchmark::State& state) {
  testing::TempDir scratch;
  const char* kept = std::getenv("TALES_SOAK_DIR");
  std::filesystem::path folder = kept != nullptr ? kept : scratch.path();
  // A folder to keep is made here; one that holds anything already is not written over.
  if (kept != nullptr && std::filesystem::exists(folder) && !std::filesystem::is_empty(folder)) {
    state.SkipWithError("TALES_SOAK_DIR must name a new or empty folder");
    return;
  }
  auto warmUp = Prepare(folder, kWarmUpFrames);
  auto soak = Prepare(folder, kSoakFrames);
  for (auto _ : state) {
    Play(warmUp);
    long before = ResidentKilobytes();
    Play(soak);
    long after = ResidentKilobytes();
    state.counters["rss_growth_kb"] = static_cast<double>(after - before);
    state.counters["rss_kb"] = static_cast<double>(after);
  }
  state.counters["frames"] = static_cast<double>(kSoakFrames);
  state.counters["scene_loads"] = static_cast<double>(kSoakFrames / kFramesPerScene);
}
BENCHMARK(BM_SoakSceneSwitches)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
