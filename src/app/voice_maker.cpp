/*
 * Collects the lines to be spoken from the scenes, then has each one spoken and encoded by a job
 * of the pool. A job writes the text to a file, runs the speaker to get a WAV file, runs the
 * encoder on that and reads the result back as bytes. The lines are ordered by file name, and that
 * index ties each line to its folder and its future. Failures in a job travel through the future
 * and surface in MakeVoices.
 */
#include "app/voice_maker.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/all_types.h"
#include "app/child_program.h"
#include "content/voices.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "services/temporary_files.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;

// The tools and the Debian packages that bring them.
constexpr const char* kSpeaker = "espeak-ng";
constexpr const char* kSpeakerPackage = "espeak-ng";
constexpr const char* kEncoder = "oggenc";
constexpr const char* kEncoderPackage = "vorbis-tools";
// Enough for a synthetic voice, and a fifth smaller than the encoder's default.
constexpr const char* kQuality = "1";
// Hexadecimal digits of the file name that make the stream's serial number (fits 31 bits).
constexpr std::size_t kSerialDigits = 7;

// Gathers the lines in a map keyed by voice file name, so a line that several scenes share is
// spoken once and the result is sorted by that name.
std::vector<VoiceLine> LinesOf(const std::vector<fs::path>& scenes) {
  RegisterAllTypes();
  Engine engine;
  std::map<std::string, VoiceLine> lines;
  for (const fs::path& file : scenes) {
    try {
      SceneBuilder builder(engine);
      auto document = builder.Build({file.stem().string(), file.stem().string(), file});
      for (VoiceLine& line : VoiceLinesOf(document->roots))
        lines.emplace(line.file, std::move(line));
      // The lines have been moved out by now, so nothing kept here depends on the document.
      builder.Discard(*document);
    } catch (const SceneError&) {
    }
  }
  std::vector<VoiceLine> sorted;
  for (auto& [file, line] : lines)
    sorted.push_back(std::move(line));
  return sorted;
}

// Runs a tool to its end and returns only if it exited with 0. `what` opens each message, so that
// the user learns which text failed.
void Run(const std::vector<std::string>& argv, const char* package, const std::string& what) {
  const ChildOutcome outcome = RunChild(argv);
  // Asked before the exit code: a tool that could not be started is most likely not installed, so
  // the message names its package.
  if (outcome.notStarted)
    throw std::runtime_error(what + ": cannot run " + argv.front() + " (" + *outcome.notStarted +
                             "); install the Debian package " + package);
  if (outcome.exitCode != 0) {
    std::string said = outcome.errorOutput;
    // The tool's output ends the message, so its trailing line breaks are cut; breaks inside it
    // stay.
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r'))
      said.pop_back();
    throw std::runtime_error(what + ": " + argv.front() + " failed" +
                             (outcome.exitCode < 0
                                  ? std::string(" (killed)")
                                  : " with exit code " + std::to_string(outcome.exitCode)) +
                             (said.empty() ? "" : ": " + said));
  }
}

std::string ReadBytes(const fs::path& file, const std::string& what) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Catches both a file that cannot be opened and an empty one, even though the encoder reported
  // success.
  if (!in || bytes.str().empty()) throw std::runtime_error(what + ": no voice was written");
  return bytes.str();
}

// Works with fixed file names inside `work`, so two calls at the same time need different folders.
std::string Speak(const VoiceLine& line, const fs::path& work, const std::string& what) {
  const fs::path text = work / "text.txt";
  const fs::path wav = work / "voice.wav";
  const fs::path ogg = work / "voice.ogg";
  {
    // The inner block closes the file before the speaker opens it, and the flush brings a write
    // error to light while it can still be reported.
    std::ofstream out(text, std::ios::binary | std::ios::trunc);
    out << line.text;
    if (!out.flush()) throw std::runtime_error(what + ": " + text.string() + " cannot be written");
  }
  // Without this, a file left from an earlier call in the same folder could be read back as this
  // line's voice.
  fs::remove(wav);
  fs::remove(ogg);
  // The text goes through a file: nothing in it can be taken for an option.
  Run({kSpeaker, "-v", VoiceCode(line.voice), "-b", "1", "-f", text.string(), "-w", wav.string()},
      kSpeakerPackage, what);
  // The first seven characters of the name are read as a hexadecimal number: "00000ffab.ogg" gives
  // "00000ff", so 255. A name that does not begin with a hexadecimal digit makes std::stoul throw.
  const std::string serial = std::to_string(
      std::stoul(fs::path(line.file).stem().string().substr(0, kSerialDigits), nullptr, 16));
  Run({kEncoder, "--quiet", "--quality", kQuality, "--serial", serial, "-o", ogg.string(),
       wav.string()},
      kEncoderPackage, what);
  return ReadBytes(ogg, what);
}

}  // namespace

std::map<std::string, std::string> MakeVoices(const std::vector<fs::path>& scenes,
                                              const std::string& book, JobPool& jobs) {
  std::map<std::string, std::string> voices;
  const std::vector<VoiceLine> lines = LinesOf(scenes);
  // With nothing to say, no folder is made and neither tool needs to be installed.
  if (lines.empty()) return voices;
  Result<fs::path> work = CreateTemporaryFolder(fs::temp_directory_path());
  if (!work) throw std::runtime_error(book + ": " + work.error());
  const FolderRemovedAtEnd scratch(*work);
  std::vector<std::shared_future<std::string>> spoken;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Each line gets a folder of its own, because jobs may run side by side and Speak uses the
    // same file names in each.
    const fs::path room = *work / std::to_string(i);
    fs::create_directory(room);
    // The job keeps copies of the line, the folder and the book's name, since the loop's variables
    // may be gone when it runs.
    spoken.push_back(jobs.SubmitFirst([line = lines[i], room, book] {
      return Speak(
          line, room,
          book + ": the voice of \"" + line.text + "\" (" + VoiceCode(line.language) + ")");
    }));
  }
  // Every job ends before the scratch folder goes, also when one fails.
  for (const std::shared_future<std::string>& voice : spoken)
    voice.wait();
  // get() throws again what the job threw, so the first failed line in file name order decides the
  // error.
  for (std::size_t i = 0; i < lines.size(); ++i)
    voices[lines[i].file] = spoken[i].get();
  return voices;
}

}  // namespace tales::app
