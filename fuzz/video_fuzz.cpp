// Video files as a lesson opens them: the container and its streams read, every frame's time
// listed, and the first pictures and their sound decoded and kept as the screen takes them.
#include <cstdint>

#include "fuzz_input.h"
#include "video/media_file.h"

namespace {

// Enough pictures to pass a key frame and a few that depend on it.
constexpr int kMostPictures = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tales::video::MediaFile;
  auto file = tales::fuzz::AsFile(data, size, "lesson.webm");
  auto media = MediaFile::Open(file, tales::SoundStreamFormat{48000, 2});
  if (!media) return 0;
  auto index = (*media)->BuildIndex();
  if (!index || index->count() == 0) return 0;
  tales::video::FramePicture picture;
  std::int64_t time = 0;
  for (int i = 0; i < kMostPictures; ++i) {
    if ((*media)->NextPicture(time, [](tales::video::SoundPiece) {}) == MediaFile::Step::End) break;
    (*media)->KeepPicture(picture);
    (void)picture.View(1);
  }
  // And again from a frame in the middle, as the knob asks.
  (*media)->SeekBefore(index->times[index->times.size() / 2]);
  (void)(*media)->NextPicture(time, [](tales::video::SoundPiece) {});
  return 0;
}
