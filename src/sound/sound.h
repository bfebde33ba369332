#pragma once
// Sound players and the audio pause of their engine. A player's state (what plays, how far it has
// got) follows the engine's real frame time, the same with or without a sound device; when a device
// is open the clips are heard too. Clips are WAV or Ogg Vorbis files.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class AudioSource : public Component {
 public:
  SoundRef clip;
  float volume = 1;  // 0 to 1; what plays follows a change at the next frame
  bool loop = false;
  bool playOnAwake = true;  // plays the clip whenever the source is switched on

  // The clip from its start. A clip that cannot be read logs one line and does not play.
  void Play();
  // Ends the clip and the one-shots.
  void Stop();
  // The volume, held within 0 and 1, heard at once by what plays (music that fades is set so,
  // step by step).
  void SetVolume(float value);
  // Plays a clip once over whatever plays, at volume times the scale.
  void PlayOneShot(const SoundRef& oneShot, float volumeScale = 1);
  // The clip or a one-shot is playing; held by the engine's pause counts as playing.
  bool isPlaying() const;
  struct Heard {
    std::string clip;  // the clip's name
    float volumeScale = 1;
    float volume = 1;  // what it is heard at: the source's volume times the scale
  };
  // What plays now: the clip first when it plays, then the one-shots in the order they began.
  std::vector<Heard> Playing() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  static void Describe(TypeBuilder<AudioSource>& type);
  std::string DumpState() const override;

 private:
  struct Voice {
    std::string clip;
    double position = 0;  // seconds into the clip
    double length = 0;
    bool loops = false;
    float volumeScale = 1;
    float heard = 1;   // the volume it plays at
    int channel = -1;  // on the device; -1 when silent
    std::uint64_t token = 0;
  };
  bool Start(const SoundClip& sound, bool loops, float volumeScale, Voice& voice);
  void ApplyVolume();
  void Silence(Voice& voice);

  std::vector<Voice> voices_;  // the clip first when it plays, then the one-shots
  bool clipPlaying_ = false;
  float heardVolume_ = -1;  // the volume the device last got
};

// The audio pause, one per engine among its services: while it holds, every source of that
// engine stands where it is, and sources started meanwhile wait with them; other engines' sound
// plays on.
class AudioListener {
 public:
  AudioListener() = default;
  // The device knows a listener's voices by its address.
  AudioListener(const AudioListener&) = delete;
  AudioListener& operator=(const AudioListener&) = delete;

  void SetPause(bool pause);
  bool pause() const { return pause_; }

 private:
  bool pause_ = false;
};

// The sound output, opened by the desktop front end. Where there is no device, opening logs one
// line and returns false; the sources keep their state silently.
bool OpenAudioDevice();
void CloseAudioDevice();

}  // namespace tales
