/*
 * Plays decoded clips and effect-written sound on SDL_mixer channels, all through one static Mixer
 * that OpenAudioDevice sets up and CloseAudioDevice empties. A start takes a free channel, and
 * Claim then records a new token and the listener for it and returns channel and token as a
 * Playback. Later halts and volume changes pass through Owns, which drops them once the token no
 * longer matches. While the device is closed, starts return an empty Playback and the other
 * playback calls do nothing.
 */
#include "sound/device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/log.h"
#include "sound/clip_length.h"
#include "sound/sound.h"

namespace tales::sound {
namespace {

constexpr int kChannels = 64;
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;

struct Mixer {
  bool open = false;
  std::map<std::filesystem::path, Mix_Chunk*> chunks;  // nullptr: could not be decoded
  struct Owner {
    std::uint64_t token = 0;  // of the voice it was last given; 0 once that was halted
    const AudioListener* listener = nullptr;
  };
  std::vector<Owner> owners;  // of each channel
  // Keeps counting across a close and reopen, so a Playback from before never matches a channel
  // claimed later.
  std::uint64_t nextToken = 1;
  // Mix_QuickLoad_RAW does not copy, so this buffer must stay unchanged in size while silentChunk
  // lives.
  std::vector<Uint8> silence;  // the chunk effects write over
  Mix_Chunk* silentChunk = nullptr;
};

Mixer& TheMixer() {
  static Mixer mixer;
  return mixer;
}

Mix_Chunk* Chunk(Mixer& mixer, const std::filesystem::path& file) {
  if (auto it = mixer.chunks.find(file); it != mixer.chunks.end()) return it->second;
  Mix_Chunk* chunk = DecodeClip(file);
  if (chunk == nullptr) Log("Cannot play the sound " + file.string() + ": " + Mix_GetError());
  // A failure is kept too, so a broken file is tried and logged once until the device closes.
  mixer.chunks.emplace(file, chunk);
  return chunk;
}

bool Owns(const Mixer& mixer, Playback playback) {
  // A default Playback fails on channel -1, so its token 0 is never compared with the 0 of a
  // halted channel.
  return mixer.open && playback.channel >= 0 &&
         static_cast<std::size_t>(playback.channel) < mixer.owners.size() &&
         mixer.owners[static_cast<std::size_t>(playback.channel)].token == playback.token;
}

int MixVolume(float volume) {
  // MIX_MAX_VOLUME is 128, so 0.3 gives 38.4 and becomes 38, while 1.5 is held to 128.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The channel now plays a voice of `listener`'s engine.
Playback Claim(Mixer& mixer, int channel, float volume, const AudioListener& listener) {
  Playback playback{channel, mixer.nextToken++};
  mixer.owners[static_cast<std::size_t>(channel)] = {playback.token, &listener};
  Mix_Volume(channel, MixVolume(volume));
  // PausePlayback reaches only channels already owned, so a voice started during the pause is
  // paused here.
  if (listener.pause()) Mix_Pause(channel);
  return playback;
}

}  // namespace

Mix_Chunk* DecodeClip(const std::filesystem::path& file) {
  const std::string wav = WavWithinItsFile(file);
  if (wav.empty()) return Mix_LoadWAV(file.c_str());
  // Decoding ends before the call returns, so wav may be local; the last argument has the mixer
  // free the SDL_RWops.
  return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

bool DeviceOpen() {
  return TheMixer().open;
}

Playback StartPlayback(const std::filesystem::path& file, bool loops, float volume,
                       const AudioListener& listener) {
  Mixer& mixer = TheMixer();
  if (!mixer.open) return {};
  Mix_Chunk* chunk = Chunk(mixer, file);
  if (chunk == nullptr) return {};
  int channel = Mix_PlayChannel(-1, chunk, loops ? -1 : 0);
  if (channel < 0) {
    Log("No free sound channel for " + file.string());
    return {};
  }
  return Claim(mixer, channel, volume, listener);
}

Playback StartEffectPlayback(PlaybackEffect effect, void* data, float volume,
                             const AudioListener& listener) {
  Mixer& mixer = TheMixer();
  if (!mixer.open) return {};
  if (mixer.silentChunk == nullptr) {
    // 1024 frames of two 16-bit samples: 4096 bytes.
    mixer.silence.assign(kBufferFrames * 2 * sizeof(Sint16), 0);
    mixer.silentChunk =
        Mix_QuickLoad_RAW(mixer.silence.data(), static_cast<Uint32>(mixer.silence.size()));
    if (mixer.silentChunk == nullptr) return {};
  }
  int channel = Mix_PlayChannel(-1, mixer.silentChunk, -1);
  if (channel < 0) {
    Log("No free sound channel for a stream");
    return {};
  }
  // The channel number is known only once the chunk plays, so the effect is added afterwards; if
  // that fails, the endless silence must be halted to free the channel.
  if (Mix_RegisterEffect(channel, effect, nullptr, data) == 0) {
    Mix_HaltChannel(channel);
    return {};
  }
  return Claim(mixer, channel, volume, listener);
}

void HaltPlayback(Playback playback) {
  Mixer& mixer = TheMixer();
  if (!Owns(mixer, playback)) return;
  mixer.owners[static_cast<std::size_t>(playback.channel)] = {};
  Mix_HaltChannel(playback.channel);
}

void SetPlaybackVolume(Playback playback, float volume) {
  if (Owns(TheMixer(), playback)) Mix_Volume(playback.channel, MixVolume(volume));
}

void PausePlayback(const AudioListener& listener, bool pause) {
  Mixer& mixer = TheMixer();
  if (!mixer.open) return;
  for (std::size_t channel = 0; channel < mixer.owners.size(); ++channel) {
    const Mixer::Owner& owner = mixer.owners[channel];
    if (owner.token == 0 || owner.listener != &listener) continue;
    if (pause)
      Mix_Pause(static_cast<int>(channel));
    else
      Mix_Resume(static_cast<int>(channel));
  }
}

}  // namespace tales::sound

namespace tales {

bool OpenAudioDevice() {
  sound::Mixer& mixer = sound::TheMixer();
  if (mixer.open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log(std::string("No sound: ") + SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(sound::kFrequency, MIX_DEFAULT_FORMAT, 2, sound::kBufferFrames) != 0) {
    Log(std::string("No sound: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  // Sized by the count the mixer reports, so each channel it hands out has an owner entry.
  mixer.owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(sound::kChannels)), {});
  mixer.open = true;
  return true;
}

void CloseAudioDevice() {
  sound::Mixer& mixer = sound::TheMixer();
  if (!mixer.open) return;
  // Halting first removes the effects and ends all use of the chunks freed below.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : mixer.chunks)
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  mixer.chunks.clear();
  if (mixer.silentChunk != nullptr) Mix_FreeChunk(mixer.silentChunk);
  mixer.silentChunk = nullptr;
  mixer.owners.clear();
  mixer.open = false;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace tales
