#pragma once
// How long a clip plays, read from the file's headers without decoding it, so a source knows
// when its clip ends with or without a device.

#include <filesystem>
#include <optional>
#include <string>

namespace tales::sound {

// Seconds of a WAV or Ogg Vorbis file; none, with the reason, when it is neither or is broken.
std::optional<double> ReadClipLength(const std::filesystem::path& file, std::string& problem);

// The bytes of a WAV file with the sizes of its RIFF chunk and of the chunks in it cut to what
// the file holds; empty when it is no WAV file or cannot be read.
std::string WavWithinItsFile(const std::filesystem::path& file);

// The same, read once per file; a file that cannot be read logs one line the first time.
std::optional<double> ClipLength(const std::filesystem::path& file);

}  // namespace tales::sound
