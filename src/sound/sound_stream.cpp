#include "sound/sound_stream.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "sound/device.h"
#include "sound/sound.h"

namespace tales {

struct SoundStream::Source {
  Fill fill;
};

namespace {

// The mixer reads the channel's chunk and hands it to its effects; ours overwrites it.
void FillEffect(int /*channel*/, void* stream, int bytes, void* data) {
  auto* source = static_cast<SoundStream::Fill*>(data);
  std::span<std::int16_t> samples(static_cast<std::int16_t*>(stream),
                                  static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  (*source)(samples);
}

}  // namespace

std::optional<SoundStreamFormat> OutputStreamFormat() {
  if (!sound::DeviceOpen()) return std::nullopt;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) return std::nullopt;
  return SoundStreamFormat{rate, channels};
}

SoundStream::SoundStream() = default;

SoundStream::~SoundStream() {
  Stop();
}

bool SoundStream::Start(Fill fill, float volume, const AudioListener& listener) {
  Stop();
  auto source = std::make_unique<Source>(Source{std::move(fill)});
  sound::Playback playback =
      sound::StartEffectPlayback(&FillEffect, &source->fill, volume, listener);
  if (playback.channel < 0) return false;
  source_ = std::move(source);
  channel_ = playback.channel;
  token_ = playback.token;
  return true;
}

void SoundStream::Stop() {
  if (channel_ >= 0) sound::HaltPlayback({channel_, token_});
  // Halting, or the device closing before, removed the effect under the output's lock.
  channel_ = -1;
  source_.reset();
}

void SoundStream::SetVolume(float volume) {
  if (channel_ >= 0) sound::SetPlaybackVolume({channel_, token_}, volume);
}

}  // namespace tales
