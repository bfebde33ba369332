#pragma once
// Sound that is made while it plays (the sound of a video), heard through the sound output on a
// channel of its own, so it follows its engine's pause like every source. The samples are asked
// for on the output's thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace tales {

class AudioListener;

// Samples as the output takes them: signed 16-bit, the channels interleaved.
struct SoundStreamFormat {
  int rate = 0;      // per second
  int channels = 0;  // 1 mono, 2 stereo
};

// The output's format; none when no device is open (headless runs), so nothing need be made.
std::optional<SoundStreamFormat> OutputStreamFormat();

class SoundStream {
 public:
  // Fills every sample it is given; runs on the output's thread, never after the stream ends.
  using Fill = std::function<void(std::span<std::int16_t> samples)>;

  SoundStream();
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // Starts asking `fill` for samples, paused with `listener`; false without a device or a free
  // channel.
  bool Start(Fill fill, float volume, const AudioListener& listener);
  // Once this returns, `fill` is not running and is not called again.
  void Stop();
  void SetVolume(float volume);
  bool started() const { return channel_ >= 0; }

 private:
  struct Source;
  std::unique_ptr<Source> source_;
  int channel_ = -1;
  std::uint64_t token_ = 0;
};

}  // namespace tales
