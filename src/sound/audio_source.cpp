/*
 * Plays a source's clip and its one-shots as a list of voices, each tied to a device channel. The
 * clip's voice, when there is one, sits at the front and clipPlaying_ says so; one-shots follow
 * it. OnUpdate counts each voice's position against its clip length and drops the finished ones,
 * so isPlaying rests on this list and not on the device.
 */
#include <algorithm>

#include "engine/engine.h"
#include "sound/clip_length.h"
#include "sound/device.h"
#include "sound/sound.h"

namespace tales {

void AudioListener::SetPause(bool pause) {
  if (pause_ == pause) return;
  pause_ = pause;
  sound::PausePlayback(*this, pause);
}

bool AudioSource::Start(const SoundClip& sound, bool loops, float volumeScale, Voice& voice) {
  // A sound whose length cannot be read is not started, as its end could not be timed.
  std::optional<double> length = sound::ClipLength(sound.file);
  if (!length) return false;
  voice = {sound.name, 0, *length, loops, volumeScale, volume * volumeScale, -1, 0};
  sound::Playback playback =
      sound::StartPlayback(sound.file, loops, voice.heard, engine().Service<AudioListener>());
  voice.channel = playback.channel;
  voice.token = playback.token;
  return true;
}

void AudioSource::Silence(Voice& voice) {
  sound::HaltPlayback({voice.channel, voice.token});
  voice.channel = -1;
}

void AudioSource::Play() {
  // Playing again restarts the clip: the old voice is silenced first, while running one-shots go
  // on.
  if (clipPlaying_) {
    Silence(voices_.front());
    voices_.erase(voices_.begin());
    clipPlaying_ = false;
  }
  if (!clip) return;
  Voice voice;
  if (!Start(*clip, loop, 1, voice)) return;
  // Goes to the front because Play and OnUpdate find the clip's voice by index 0.
  voices_.insert(voices_.begin(), voice);
  clipPlaying_ = true;
  heardVolume_ = volume;
}

void AudioSource::Stop() {
  for (Voice& voice : voices_)
    Silence(voice);
  voices_.clear();
  clipPlaying_ = false;
}

void AudioSource::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  for (Voice& voice : voices_) {
    // With volume 0.5 and a scale of 0.8 the voice is heard at 0.4.
    voice.heard = volume * voice.volumeScale;
    sound::SetPlaybackVolume({voice.channel, voice.token}, voice.heard);
  }
  heardVolume_ = volume;
}

void AudioSource::PlayOneShot(const SoundRef& oneShot, float volumeScale) {
  if (!oneShot) return;
  Voice voice;
  if (Start(*oneShot, false, volumeScale, voice)) voices_.push_back(voice);
}

bool AudioSource::isPlaying() const {
  return !voices_.empty();
}

std::vector<AudioSource::Heard> AudioSource::Playing() const {
  std::vector<Heard> heard;
  for (const Voice& voice : voices_)
    heard.push_back({voice.clip, voice.volumeScale, voice.heard});
  return heard;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnUpdate() {
  if (voices_.empty()) return;
  // Catches a volume field changed without SetVolume. It stands before the pause check, so the
  // change reaches paused voices too.
  if (volume != heardVolume_) ApplyVolume();
  if (engine().Service<AudioListener>().pause()) return;
  // Unscaled time, so slowing or stopping game time does not shift the moment a sound ends.
  double elapsed = engine().time().unscaledDeltaTime;
  for (std::size_t i = 0; i < voices_.size();) {
    Voice& voice = voices_[i];
    voice.position += elapsed;
    // A loop of 2 s at position 2.2 goes on from 0.2. The length check keeps fmod from dividing by
    // zero.
    if (voice.loops && voice.length > 0) voice.position = std::fmod(voice.position, voice.length);
    if (voice.loops || voice.position < voice.length) {
      ++i;
      continue;
    }
    Silence(voice);
    // Cleared before the erase, or the one-shot that moves to index 0 would be taken for the clip.
    // The index stays put, since the next voice now has it.
    if (i == 0 && clipPlaying_) clipPlaying_ = false;
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
  type.Help("Plays a sound or music clip, once or looping.")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("SetVolume", &AudioSource::SetVolume);
}

std::string AudioSource::DumpState() const {
  std::string state = "sound " + (clip ? clip->name : std::string("none"));
  if (clipPlaying_) state += " playing";
  // Counts voices apart from the clip's: three voices with the clip playing give "+2 one-shot".
  if (voices_.size() > (clipPlaying_ ? 1u : 0u))
    state += " +" + std::to_string(voices_.size() - (clipPlaying_ ? 1 : 0)) + " one-shot";
  return state;
}

}  // namespace tales
