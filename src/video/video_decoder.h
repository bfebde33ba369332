#pragma once
// A video decoded on a worker thread of its own into a small ring of pictures, so memory stays
// the same whatever the video's length. The main thread asks for the picture due at its clock
// and for seeks; the sound output's thread takes the sound due at the clock the main thread last
// gave. Destroying the decoder stops and joins its thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "sound/sound_stream.h"
#include "video/media_file.h"

namespace tales::video {

// Pictures decoded ahead of the one showing.
inline constexpr std::size_t kRingPictures = 4;
// Pictures due within this of the clock count as due, against rounding in the times.
inline constexpr double kDueSlackSeconds = 1e-6;

struct DecodedPicture {
  long frame = 0;
  std::uint64_t generation = 0;  // of the seek it follows
  int lap = 0;                   // times the video has looped since that seek
  FramePicture picture;
};

// Where the main thread's playback stands, for the sound.
struct PlaybackClock {
  std::uint64_t generation = 0;
  int lap = 0;
  double seconds = 0;
  bool running = false;  // the sound is heard only while this holds
};

class VideoDecoder {
 public:
  enum class State { Opening, Ready, Failed };

  // Starts opening `file` at once; with `sound`, its sound is decoded for the output too.
  VideoDecoder(std::filesystem::path file, std::optional<SoundStreamFormat> sound);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Ready turns Failed when decoding reaches the end without having made a single picture.
  State state() const;
  // Once Failed: one line saying why.
  std::string problem() const;
  // Once Ready, and fixed from then on.
  const FrameIndex& index() const { return index_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Decoding goes on from `frame` (within the index), its pictures under `generation`.
  void Seek(long frame, std::uint64_t generation);
  // At the end, decoding starts again from the first frame on the next lap.
  void SetLooping(bool looping);

  // The newest picture of `generation` due by `seconds` into `lap`, taken from the ring with
  // any before it; nullptr when none is due. Taken pictures come back through Recycle.
  std::unique_ptr<DecodedPicture> TakeDue(std::uint64_t generation, int lap, double seconds);
  // The first picture of `generation` decoded, due or not, for a plane that shows none yet: a
  // file whose times are damaged still shows what it decodes.
  std::unique_ptr<DecodedPicture> TakeFirst(std::uint64_t generation);
  void Recycle(std::unique_ptr<DecodedPicture> picture);

  // For engines stepped faster than real time, each waiting at most `most` real seconds: until
  // the file is open (or failed), and until a picture of `generation` due by `seconds` into
  // `lap` is decoded (any picture of `generation` for infinite `seconds`). True when it came, or
  // when decoding failed.
  bool AwaitOpen(double most);
  bool AwaitDue(std::uint64_t generation, int lap, double seconds, double most);

  void SetClock(const PlaybackClock& clock);
  // For the sound output's thread: the samples due at the clock, silence where there are none.
  void FillSound(std::span<std::int16_t> samples);

 private:
  struct Seeking {
    long frame = 0;
    std::uint64_t generation = 0;
  };
  struct Sound {
    SoundPiece piece;
    std::uint64_t generation = 0;
    int lap = 0;
    std::size_t used = 0;  // samples already heard or passed
  };

  void Run();
  void Decode(MediaFile& media);
  void AddSound(SoundPiece piece, std::uint64_t generation, int lap, double skipBefore);
  double DueSeconds(const DecodedPicture& picture, int lap) const;

  std::filesystem::path file_;
  std::optional<SoundStreamFormat> sound_;
  FrameIndex index_;
  int width_ = 0;
  int height_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  State state_ = State::Opening;
  std::string problem_;
  bool stopping_ = false;
  bool looping_ = false;
  std::optional<Seeking> seeking_;
  std::deque<std::unique_ptr<DecodedPicture>> ring_;
  std::vector<std::unique_ptr<DecodedPicture>> spare_;

  std::mutex soundMutex_;
  std::deque<Sound> sounds_;
  std::size_t soundSamples_ = 0;
  PlaybackClock clock_;

  std::thread worker_;
};

}  // namespace tales::video
