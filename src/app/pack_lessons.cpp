/*
 * Turns lesson lists into WebM videos by driving command-line tools. MakeLessonVideos queues one
 * job per list; the job, MakeVideo, checks the list, draws each step as a PNG, builds the sound
 * track and hands all of it to one ffmpeg run, whose output file it reads back as bytes. The files
 * in between lie in a temporary folder made for that job, so jobs share no working files. Problems
 * are thrown as std::runtime_error, which a job passes on through its future and LessonListProblem
 * returns as text.
 */
#include "app/pack_lessons.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/child_program.h"
#include "base/json_depth.h"
#include "content/voices.h"
#include "render/drawing_process.h"
#include "render/svg_picture.h"
#include "services/temporary_files.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each step is drawn at this one size, because xfade refuses to join inputs of different sizes.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFramesPerSecond = 25;
constexpr double kFadeSeconds = 0.5;
constexpr const char* kLessons = "lessons";
// The sound track: the title spoken over a soft tune, as Opus in the video's file.
constexpr int kSoundRate = 48000;
// The masterclass player opens a lesson at its frame 100 (4 s at 25 frames a second), so the
// title is spoken from a little after that.
constexpr const char* kTitleLead = "4.2";
constexpr const char* kBetweenTitles = "0.6";  // seconds between its languages
constexpr const char* kTuneVolume = "0.12";
constexpr const char* kVoiceVolume = "0.9";
// A calm phrase of the pentatonic scale around the middle C, in hertz; each note is a plain sine
// that swells and dies away.
constexpr double kTuneNotes[] = {261.63, 329.63, 392.00, 440.00, 392.00, 329.63, 293.66, 261.63};
// Kept as text for the sox arguments; MakeSoundTrack also parses it to get the phrase's length, 8
// notes of 0.6 s or 4.8 s.
constexpr const char* kNoteSeconds = "0.6";

[[noreturn]] void Fail(const std::string& problem) {
  throw std::runtime_error(problem);
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file.string() + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a program by its argument vector, its output and messages to /dev/null; its exit status.
// The tool's exit code; -1 when it could not be started or did not exit.
int RunTool(const std::vector<std::string>& arguments) {
  const ChildOutcome outcome = RunChild(arguments);
  return outcome.notStarted ? -1 : outcome.exitCode;
}

// Runs a tool the lesson needs; fails naming the lesson and the tool when it does not succeed.
void Need(const fs::path& list, const std::vector<std::string>& arguments,
          const std::string& package) {
  // A tool that could not be started gives -1, so it fails here just as a non-zero exit does.
  if (RunTool(arguments) != 0)
    Fail(list.string() + ": " + arguments.front() + " failed (is Debian's " + package +
         " installed?)");
}

// The seconds include the step's fades, which it shares with its neighbours, so the video is
// shorter than the sum of its steps.
struct Step {
  fs::path picture;
  double seconds = 0;
};

struct Title {
  Language language;
  std::string text;
};

struct Lesson {
  std::vector<Title> titles;  // spoken in this order
  std::vector<Step> steps;
};

// A list without a title gives an empty vector, which later means a tune with no speech. When
// there is a title, the whole object is checked before anything is taken from it, so an unknown
// language code is an error and not silently skipped.
std::vector<Title> ReadTitles(const fs::path& list, const json& data) {
  std::vector<Title> titles;
  if (!data.contains("title")) return titles;
  const json& title = data["title"];
  const char* shape = ": the title is {\"ru\": \"...\", \"en\": \"...\"}";
  if (!title.is_object() || title.empty()) Fail(list.string() + shape);
  for (const auto& [code, text] : title.items())
    if ((code != "ru" && code != "en") || !text.is_string() || text.get<std::string>().empty())
      Fail(list.string() + shape);
  // Going through this fixed list sets the spoken order, Russian and then English. nlohmann::json
  // keeps object keys sorted, so going through the title itself would put "en" first.
  for (Language language : {Language::Russian, Language::English})
    if (title.contains(VoiceCode(language)))
      titles.push_back({language, title[VoiceCode(language)].get<std::string>()});
  return titles;
}

Lesson ReadLesson(const fs::path& list) {
  json data;
  try {
    data = ParseBoundedJson<json>(ReadBytes(list), list.string());
  } catch (const json::exception& e) {
    // json::exception is not a std::runtime_error, the type LessonListProblem catches, so it is
    // converted here.
    Fail(list.string() + ": not valid JSON: " + e.what());
  }
  // Comparing the number of keys refuses unknown ones: exactly two with a title, exactly one
  // without, and "steps" has to be among them.
  if (!data.is_object() || data.size() != (data.contains("title") ? 2u : 1u) ||
      !data.contains("steps") || !data["steps"].is_array() || data["steps"].empty())
    Fail(list.string() + ": expected {\"title\": {...}, \"steps\": [{\"picture\": ..., " +
         "\"seconds\": ...}, ...]}");
  Lesson lesson{ReadTitles(list, data), {}};
  std::vector<Step>& steps = lesson.steps;
  for (const json& step : data["steps"]) {
    if (!step.is_object() || !step.contains("picture") || !step["picture"].is_string() ||
        !step.contains("seconds") || !step["seconds"].is_number() || step.size() != 2)
      Fail(list.string() + ": a step is {\"picture\": \"NAME.svg\", \"seconds\": N}");
    fs::path picture = step["picture"].get<std::string>();
    double seconds = step["seconds"].get<double>();
    // A bare file name is required: "art/a.svg", "../a.svg" and "/a.svg" all have a parent path
    // and are refused, so the path joined below stays in the lesson's folder.
    if (picture.has_parent_path() || !render::IsSvgFile(picture))
      Fail(list.string() + ": " + picture.string() + " is not an SVG beside the lesson");
    // A middle step fades in and out for 0.5 s each, so it needs more than 1 s for the two not to
    // meet. Exactly 1 is refused, 1.1 and 60 pass. This also keeps the fade offsets in MakeVideo
    // positive and rising.
    if (seconds <= kFadeSeconds * 2 || seconds > 60)
      Fail(list.string() + ": a step shows for more than a second and at most a minute");
    steps.push_back({list.parent_path() / picture, seconds});
  }
  return lesson;
}

// The title spoken in each of its languages after a lead-in, as one WAV file; none without one.
std::optional<fs::path> SpeakTitles(const fs::path& list, const std::vector<Title>& titles,
                                    const fs::path& work) {
  if (titles.empty()) return std::nullopt;
  // One sox command is gathered over the loop: each title followed by its gap, then the output and
  // its effects. -D (no dither) and -R (repeatable random numbers) keep the result the same from
  // run to run.
  std::vector<std::string> join = {"sox", "-D", "-R"};
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const fs::path text = work / ("title-" + std::to_string(i) + ".txt");
    const fs::path spoken = work / ("title-" + std::to_string(i) + ".wav");
    {
      std::ofstream out(text, std::ios::binary | std::ios::trunc);
      out << titles[i].text;
      if (!out.flush()) Fail(text.string() + ": cannot be written");
    }
    // The text goes through a file: nothing in it can be taken for an option.
    Need(list,
         {"espeak-ng", "-v", VoiceCode(titles[i].language), "-f", text.string(), "-w",
          spoken.string()},
         "espeak-ng");
    // The gap after a title is silence at the voice's own rate, so the pieces join as they are.
    const fs::path gap = work / ("gap-" + std::to_string(i) + ".wav");
    // Trimming to length zero drops the speech, and the padding then adds 0.6 s of silence.
    Need(list,
         {"sox", "-D", "-R", spoken.string(), gap.string(), "trim", "0", "0", "pad", "0",
          kBetweenTitles},
         "sox");
    join.insert(join.end(), {spoken.string(), gap.string()});
  }
  const fs::path voice = work / "voice.wav";
  // The effects apply in this order to the joined pieces: resample, set the volume, then put the
  // 4.2 s lead-in before them. Two titles thus give 4.2 s, Russian, 0.6 s, English, 0.6 s.
  join.insert(join.end(), {"-c", "1", voice.string(), "rate", std::to_string(kSoundRate), "vol",
                           kVoiceVolume, "pad", kTitleLead, "0"});
  Need(list, join, "sox");
  return voice;
}

// The lesson's sound track, `seconds` long: the tune, the title over it.
fs::path MakeSoundTrack(const fs::path& list, const std::vector<Title>& titles, double seconds,
                        const fs::path& work) {
  // The same text is used for the tune's trim and fade and for the final trim, so they agree on
  // where the sound ends.
  const std::string length = std::to_string(seconds);
  const fs::path phrase = work / "phrase.wav";
  std::vector<std::string> notes = {
      "sox", "-D", "-R", "-n", "-r",           std::to_string(kSoundRate),
      "-c",  "1",  "-b", "16", phrase.string()};
  for (std::size_t i = 0; i < std::size(kTuneNotes); ++i) {
    // A colon starts a new chain of effects in sox; its output follows the previous one's in the
    // same file, so the notes play one after another.
    if (i > 0) notes.push_back(":");
    notes.insert(notes.end(), {"synth", kNoteSeconds, "sine", std::to_string(kTuneNotes[i]), "fade",
                               "h", "0.08", kNoteSeconds, "0.3", "vol", "0.5"});
  }
  Need(list, notes, "sox");
  const fs::path tune = work / "tune.wav";
  const double phraseSeconds = std::stod(kNoteSeconds) * std::size(kTuneNotes);
  // sox plays the phrase once more than this count, so the tune is at least as long as the video.
  // For 9.5 s, 9.5 / 4.8 is cut to 1, plus 1 makes 2 repeats: three phrases, 14.4 s, which the
  // trim below shortens to 9.5.
  const int repeats = static_cast<int>(seconds / phraseSeconds) + 1;
  // The trim comes before the fade, whose end is given as the same length, so the last second of
  // the kept part dies away.
  Need(list,
       {"sox", "-D", "-R", phrase.string(), tune.string(), "repeat", std::to_string(repeats),
        "trim", "0", length, "vol", kTuneVolume, "fade", "t", "0.5", length, "1"},
       "sox");
  const std::optional<fs::path> voice = SpeakTitles(list, titles, work);
  if (!voice) return tune;
  const fs::path track = work / "track.wav";
  // Giving -v for both inputs stops sox from lowering each by the number of files mixed. A mix
  // lasts as long as its longer input, so the trim cuts speech that would run past the video's
  // end.
  Need(list,
       {"sox", "-D", "-R", "-m", "-v", "1", tune.string(), "-v", "1", voice->string(),
        track.string(), "trim", "0", length},
       "sox");
  return track;
}

std::string MakeVideo(const fs::path& list) {
  Result<fs::path> room = CreateTemporaryFolder(fs::temp_directory_path());
  if (!room) Fail(room.error());
  const fs::path& work = *room;
  // Set up before the list is read, so the folder goes on any failure too. On success the returned
  // bytes are read before this is destroyed.
  const FolderRemovedAtEnd scratch(work);
  const Lesson lesson = ReadLesson(list);
  const std::vector<Step>& steps = lesson.steps;
  std::vector<std::string> arguments = {"ffmpeg",    "-nostdin", "-hide_banner",
                                        "-loglevel", "error",    "-y"};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    fs::path file = work / ("step-" + std::to_string(i) + ".png");
    const Result<std::vector<std::string>> drawn =
        render::DrawSvgApart(steps[i].picture, {{kWidth, kHeight}}, render::SvgArea::Page);
    if (!drawn) Fail(list.string() + ": " + drawn.error());
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << drawn->front();
      if (!out.flush()) Fail(file.string() + ": cannot be written");
    }
    // Options before -i belong to that input: the still is looped for the step's seconds. Step i
    // becomes ffmpeg's input i, the number used in the filter below.
    arguments.insert(arguments.end(),
                     {"-loop", "1", "-framerate", std::to_string(kFramesPerSecond), "-t",
                      std::to_string(steps[i].seconds), "-i", file.string()});
  }
  // Each step fades into the next where the one before it ends.
  std::ostringstream filter;
  std::string last = "[0:v]";
  double offset = 0;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    // The offset is counted from the start of the video joined so far, which each fade shortens by
    // 0.5 s. Steps of 5, 4 and 3 s fade at 4.5 and then at 4.5 + 3.5 = 8.
    offset += steps[i - 1].seconds - kFadeSeconds;
    std::string made = "[v" + std::to_string(i) + "]";
    filter << last << "[" << i << ":v]xfade=transition=fade:duration=" << kFadeSeconds
           << ":offset=" << offset << made << ";";
    last = made;
  }
  // With a single step the loop adds nothing and the filter is just "[0:v]format=yuv420p[out]".
  filter << last << "format=yuv420p[out]";
  // The length after the overlaps: steps of 5, 4 and 3 s give 5 + 3.5 + 2.5 = 11 s, which is also
  // the last fade's start, 8, plus the last step's 3.
  double seconds = steps.front().seconds;
  for (std::size_t i = 1; i < steps.size(); ++i)
    seconds += steps[i].seconds - kFadeSeconds;
  const fs::path track = MakeSoundTrack(list, lesson.titles, seconds, work);
  // The sound has to be added after all the pictures, because "-map" below finds it by the number
  // of steps: input 3 when there are three.
  arguments.insert(arguments.end(), {"-i", track.string()});
  fs::path out = work / "lesson.webm";
  // A single thread, the bitexact flags and dropped metadata serve to make equal lessons give
  // equal bytes; lessons run in parallel through the pool instead. With VP9, a bit rate of 0 lets
  // -crf alone set the quality. Key frames come at most 50 frames, or two seconds, apart.
  arguments.insert(arguments.end(), {"-filter_complex",
                                     filter.str(),
                                     "-map",
                                     "[out]",
                                     "-map",
                                     std::to_string(steps.size()) + ":a",
                                     "-r",
                                     std::to_string(kFramesPerSecond),
                                     "-c:v",
                                     "libvpx-vp9",
                                     "-b:v",
                                     "0",
                                     "-crf",
                                     "40",
                                     "-g",
                                     std::to_string(kFramesPerSecond * 2),
                                     "-deadline",
                                     "realtime",
                                     "-cpu-used",
                                     "8",
                                     "-threads",
                                     "1",
                                     "-row-mt",
                                     "0",
                                     "-fflags",
                                     "+bitexact",
                                     "-flags:v",
                                     "+bitexact",
                                     "-c:a",
                                     "libopus",
                                     "-b:a",
                                     "48k",
                                     "-flags:a",
                                     "+bitexact",
                                     "-map_metadata",
                                     "-1",
                                     "-f",
                                     "webm",
                                     out.string()});
  if (RunTool(arguments) != 0)
    Fail(list.string() + ": ffmpeg could not make the video (is Debian's ffmpeg installed?)");
  return ReadBytes(out);
}

}  // namespace

// ReadLesson checks the list's shape but not that its pictures exist, so that is looked at here.
// The first problem found is returned. Errors from the file system are caught as well, since
// std::filesystem::filesystem_error derives from std::runtime_error.
std::optional<std::string> LessonListProblem(const fs::path& list) {
  try {
    for (const Step& step : ReadLesson(list).steps)
      if (!fs::is_regular_file(step.picture))
        return list.string() + ": " + step.picture.filename().string() + " is not there";
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return std::nullopt;
}

// Compares paths as written, without looking at the disk, so `file` must start with `folder`
// spelled the same way. Files deeper than "lessons/" do not count.
bool IsLessonList(const fs::path& folder, const fs::path& file) {
  return file.parent_path() == folder / kLessons && file.extension() == ".json";
}

// The map sorts the videos by name, which matters because a directory is listed in no set order.
// "lessons/a.json" becomes "lessons/a.webm". Each job keeps its own copy of the list's path, as
// the directory entry is gone by the time it runs.
std::map<std::string, std::shared_future<std::string>> MakeLessonVideos(const fs::path& folder,
                                                                        JobPool& jobs) {
  std::map<std::string, std::shared_future<std::string>> videos;
  if (!fs::is_directory(folder / kLessons)) return videos;
  for (const auto& item : fs::directory_iterator(folder / kLessons))
    if (item.is_regular_file() && IsLessonList(folder, item.path()))
      videos[std::string(kLessons) + "/" + item.path().stem().string() + ".webm"] =
          jobs.SubmitFirst([list = item.path()] { return MakeVideo(list); });
  return videos;
}

}  // namespace tales::app
