// The peak memory of opening a lesson's video and decoding its first picture, each in a process
// of its own: a small video, and a 16000 x 16000 picture under a video's name, which is refused
// before room is made for its pixels.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "support/temp_dir.h"
#include "support/video_files.h"
#include "video/media_file.h"

namespace tales {
namespace {

namespace fs = std::filesystem;

// Opens the file, lists its frames and decodes up to its first picture.
void OpenAndDecode(const fs::path& file) {
  auto media = video::MediaFile::Open(file, SoundStreamFormat{48000, 2});
  if (!media) return;
  auto index = (*media)->BuildIndex();
  if (!index || index->count() == 0) return;
  std::int64_t time = 0;
  (void)(*media)->NextPicture(time, [](video::SoundPiece) {});
}

// The peak resident memory, in MB, of a child process that runs `work`.
double ChildPeakMegabytes(const std::function<void()>& work) {
  pid_t child = fork();
  if (child == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_PeakMemoryOpening(benchmark::State& state, bool huge) {
  testing::TempDir dir;
  const fs::path file = dir / "lesson.webm";
  if (huge)
    testing::MakeHugePictureHead(file, 16000);
  else
    testing::MakeNumberedVideo(file, {.frames = 25});
  double peak = 0;
  for (auto _ : state)
    peak = ChildPeakMegabytes([&] { OpenAndDecode(file); });
  state.counters["child_peak_MB"] = peak;
}

BENCHMARK_CAPTURE(BM_PeakMemoryOpening, SmallVideo, false)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_PeakMemoryOpening, HugePictureAsVideo, true)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
