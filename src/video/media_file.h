#pragma once
// A video file opened with FFmpeg: the times of all its frames, read once, and decoding forward
// from the key frame before any of them. The picture comes out as the decoder made it when the
// screen takes that layout (BGRA rows otherwise), the sound as 16-bit samples in the output's
// format. Used by one thread at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/errors.h"
#include "engine/draw_list.h"
#include "sound/sound_stream.h"

struct AVFrame;

namespace tales::video {

// The longest side of a picture that can be shown; larger videos are refused when opened.
inline constexpr int kLargestVideoSide = 4096;
// Why pictures of this size are refused; none when they can be shown.
std::optional<std::string> SizeProblem(int width, int height);

// One decoded picture: the decoder's own planes, held without a copy, where their layout and
// colours are ones the renderer takes; BGRA rows converted from them otherwise.
class FramePicture {
 public:
  FramePicture();
  ~FramePicture();
  FramePicture(const FramePicture&) = delete;
  FramePicture& operator=(const FramePicture&) = delete;

  // The pixels, which stay put while this holds them.
  PixelPicture View(std::uint64_t version) const;

 private:
  friend class MediaFile;
  AVFrame* frame_ = nullptr;  // empty while the pixels are converted ones
  std::vector<std::uint8_t> bgra_;
  PixelPicture layout_;  // all but the planes and version
};

// Every frame of the video stream, in the order they show.
struct FrameIndex {
  std::vector<std::int64_t> times;  // presentation times in the stream's ticks, sorted
  double secondsPerTick = 0;
  double frameSeconds = 0;  // how long one frame shows

  long count() const { return static_cast<long>(times.size()); }
  // Seconds from the first frame to `frame`'s start.
  double SecondsOf(long frame) const {
    return static_cast<double>(times[static_cast<std::size_t>(frame)] - times.front()) *
           secondsPerTick;
  }
  // The whole video: to the end of its last frame; 0 without frames.
  double Length() const { return times.empty() ? 0 : SecondsOf(count() - 1) + frameSeconds; }
  // The frame showing at a presentation time: the last that starts at or before it.
  long FrameAt(std::int64_t time) const;
};

// Sound samples from `start` seconds after the first frame.
struct SoundPiece {
  double start = 0;
  std::vector<std::int16_t> samples;
};

class MediaFile {
 public:
  // Fails with one line naming the file when it is missing, not a video, without pictures, of
  // pictures too large to show or of a codec that cannot be decoded. With `sound`, the first sound
  // stream is decoded in that format too.
  static Result<std::unique_ptr<MediaFile>> Open(const std::filesystem::path& file,
                                                 std::optional<SoundStreamFormat> sound);
  ~MediaFile();
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;

  bool hasPicture() const;
  int width() const;
  int height() const;

  // Reads the whole file once for the times of its frames and goes back to its start. Fails when
  // the file breaks off before the length its header gives.
  Result<FrameIndex> BuildIndex();

  // Decoding goes on from the key frame at or before the presentation time `time`.
  void SeekBefore(std::int64_t time);

  enum class Step { Picture, End };
  // Decodes up to the next picture and gives its presentation time; the sound met on the way goes
  // to `sound`. End at the end of the file, or where it can no longer be read.
  Step NextPicture(std::int64_t& time, const std::function<void(SoundPiece)>& sound);
  // Hands the last picture to `into`, converted only when the screen cannot take it as it is.
  void KeepPicture(FramePicture& into);

 private:
  struct Streams;
  explicit MediaFile(std::unique_ptr<Streams> streams);
  void DecodeSound(const std::function<void(SoundPiece)>& sound);
  std::unique_ptr<Streams> streams_;
};

}  // namespace tales::video
