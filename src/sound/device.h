#pragma once
// The mixer behind the sources. A voice holds a channel only while the token given at its start
// is the channel's, so a channel reused by another voice is never halted by the first. Each
// channel is paused with the listener of the engine whose voice it plays.

#include <cstdint>
#include <filesystem>

struct Mix_Chunk;

namespace tales {
class AudioListener;
}

namespace tales::sound {

// A clip decoded whole for the open device; nullptr, with the mixer's error, when it cannot be.
// A WAV file is handed over with its chunk sizes cut to what the file holds, so that a broken
// size never makes the decoder ask for gigabytes.
Mix_Chunk* DecodeClip(const std::filesystem::path& file);

struct Playback {
  int channel = -1;
  std::uint64_t token = 0;
};

bool DeviceOpen();
// Nothing (channel -1) without a device or a free channel. Starts paused while `listener` is.
Playback StartPlayback(const std::filesystem::path& file, bool loops, float volume,
                       const AudioListener& listener);
// A silent chunk looping on a channel of its own, whose samples `effect` writes (an SDL_mixer
// effect with `data`); halting the playback removes the effect.
using PlaybackEffect = void (*)(int channel, void* stream, int bytes, void* data);
Playback StartEffectPlayback(PlaybackEffect effect, void* data, float volume,
                             const AudioListener& listener);
void HaltPlayback(Playback playback);
void SetPlaybackVolume(Playback playback, float volume);
// Pauses or resumes the channels of `listener`'s voices, and no others.
void PausePlayback(const AudioListener& listener, bool pause);

}  // namespace tales::sound
