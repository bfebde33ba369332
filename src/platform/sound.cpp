/*
 * Makes the clip loadable from scene files and names it in state dumps.
 */
#include "platform/sound.h"

namespace tales {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
  type.Field("clip", &AudioSource::clip);
}

std::string AudioSource::DumpState() const {
  return "clip " + (clip ? clip->name : std::string("none"));
}

}  // namespace tales
