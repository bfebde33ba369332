// A 720p VP9 video decoded and shown by the engine's player, drawn off-screen frame by frame (its
// YUV planes go up to a texture as the decoder made them): the CPU time per second of video
// against Debian's ffmpeg decoding the same file to nothing in the same run, and the resident
// memory of a playing video of 10 and of 60 seconds.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "render/renderer.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/world.h"
#include "video/video_player.h"
#include "video/video_types.h"

namespace tales {
namespace {

namespace fs = std::filesystem;

constexpr int kFramesPerSecond = 25;

// A moving test picture, made once per length and kept for the run.
fs::path Video(int seconds) {
  static testing::TempDir dir;
  static std::map<int, fs::path> made;
  if (auto it = made.find(seconds); it != made.end()) return it->second;
  fs::path file = dir / ("video-" + std::to_string(seconds) + ".webm");
  testing::ProgramResult result =
      testing::RunProgram({"ffmpeg",
                           "-hide_banner",
                           "-loglevel",
                           "error",
                           "-y",
                           "-f",
                           "lavfi",
                           "-i",
                           "testsrc2=size=1280x720:rate=25:duration=" + std::to_string(seconds),
                           "-c:v",
                           "libvpx-vp9",
                           "-b:v",
                           "1500k",
                           "-deadline",
                           "realtime",
                           "-cpu-used",
                           "8",
                           "-g",
                           "50",
                           file.string()});
  if (result.exitCode != 0) throw std::runtime_error("ffmpeg failed: " + result.err);
  return made[seconds] = file;
}

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// Plays `file` to its end on a 1280x720 plane, drawing every frame; calls `playing` once the
// middle is reached.
template <class Playing>
void PlayThrough(const fs::path& file, Playing&& playing) {
  RegisterVideoTypes();
  testing::World world;
  fs::copy_file(file, world.dir / file.filename());
  world.LoadScene("Cinema", R"({"videos": {"clip": {"file": ")" + file.filename().string() +
                                R"("}}, "objects": [{"name": "Camera", "position": [0, 0, -10],
      "components": [{"type": "Camera", "orthographicSize": 5}]}, {"name": "Player",
      "components": [{"type": "VideoPlayer", "clip": "clip", "size": [17.78, 10]}]}]})");
  auto& player = *world.engine.Find("Player")->GetComponent<VideoPlayer>();
  OffscreenRenderer renderer(1280, 720);
  world.StepUntil([&] { return player.isPrepared(); });
  bool middle = false;
  while (player.isPlaying()) {
    const long due = player.frame() + 1;
    // Every frame is shown: the next step waits for the decoder rather than skip one.
    for (int wait = 0; wait < 2000 && player.isPlaying() && player.frame() < due; ++wait) {
      world.engine.Step(1.0 / kFramesPerSecond / 8);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    renderer.Draw(world.engine);
    if (!middle && player.frame() * 2 >= player.frameCount()) {
      middle = true;
      playing();
    }
  }
}

void BM_ShowTenSecondsAgainstFfmpeg(benchmark::State& state) {
  const fs::path file = Video(10);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    double before = CpuSeconds(RUSAGE_SELF);
    PlayThrough(file, [] {});
    ours += CpuSeconds(RUSAGE_SELF) - before;
    before = CpuSeconds(RUSAGE_CHILDREN);
    testing::RunProgram(
        {"ffmpeg", "-hide_banner", "-loglevel", "error", "-i", file.string(), "-f", "null", "-"});
    theirs += CpuSeconds(RUSAGE_CHILDREN) - before;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["cpu_per_video_second"] = ours / runs / 10;
  state.counters["ffmpeg_cpu_per_video_second"] = theirs / runs / 10;
  state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_ShowTenSecondsAgainstFfmpeg)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_ResidentWhilePlaying(benchmark::State& state) {
  const fs::path file = Video(static_cast<int>(state.range(0)));
  double grown = 0;
  for (auto _ : state) {
    const double before = ResidentMegabytes();
    PlayThrough(file, [&] { grown = ResidentMegabytes() - before; });
  }
  state.counters["resident_growth_MB"] = grown;
}
BENCHMARK(BM_ResidentWhilePlaying)
    ->Arg(10)
    ->Arg(60)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
