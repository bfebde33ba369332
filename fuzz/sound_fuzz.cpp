// WAV and Ogg Vorbis clips as a sound source opens them: their length read from the headers,
// and the whole clip decoded by the mixer for the output.
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "sound/clip_length.h"
#include "sound/device.h"
#include "sound/sound.h"

// SDL's WAV reader leaves a little behind on some broken files; that is not ours to mend here.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!tales::OpenAudioDevice()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* name : {"clip.wav", "clip.ogg"}) {
    auto file = tales::fuzz::AsFile(data, size, name);
    std::string problem;
    auto seconds = tales::sound::ReadClipLength(file, problem);
    if (seconds && !(*seconds >= 0)) std::abort();
    if (Mix_Chunk* chunk = tales::sound::DecodeClip(file)) Mix_FreeChunk(chunk);
  }
  return 0;
}
