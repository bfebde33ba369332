#pragma once
// The voices of a book's texts, made while it is packed: espeak-ng speaks each text and oggenc
// encodes it as Ogg Vorbis with a serial number taken from the file name, so packing the same
// texts again gives the same bytes.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/pack_jobs.h"

namespace tales::app {

// The voice files (name inside the bundle to bytes) for the texts that ReadAloud components of
// the scene files name, each spoken by a job of `jobs`. A scene that cannot be loaded gives none;
// validation tells why. Throws std::runtime_error, naming `book` and the text, when a voice
// cannot be made.
std::map<std::string, std::string> MakeVoices(const std::vector<std::filesystem::path>& scenes,
                                              const std::string& book, JobPool& jobs);

}  // namespace tales::app
