#include "app/pack_lessons.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/child_program.h"
#include "render/svg_picture.h"
#include "services/temporary_files.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFramesPerSecond = 25;
constexpr double kFadeSeconds = 0.5;
constexpr const char* kLessons = "lessons";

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

struct Step {
  fs::path picture;
  double seconds = 0;
};

std::vector<Step> ReadLesson(const fs::path& list) {
  json data;
  try {
    data = json::parse(ReadBytes(list));
  } catch (const json::parse_error& e) {
    Fail(list.string() + ": not valid JSON: " + e.what());
  }
  if (!data.is_object() || data.size() != 1 || !data.contains("steps") ||
      !data["steps"].is_array() || data["steps"].empty())
    Fail(list.string() + ": expected {\"steps\": [{\"picture\": ..., \"seconds\": ...}, ...]}");
  std::vector<Step> steps;
  for (const json& step : data["steps"]) {
    if (!step.is_object() || !step.contains("picture") || !step["picture"].is_string() ||
        !step.contains("seconds") || !step["seconds"].is_number() || step.size() != 2)
      Fail(list.string() + ": a step is {\"picture\": \"NAME.svg\", \"seconds\": N}");
    fs::path picture = step["picture"].get<std::string>();
    double seconds = step["seconds"].get<double>();
    if (picture.has_parent_path() || !render::IsSvgFile(picture))
      Fail(list.string() + ": " + picture.string() + " is not an SVG beside the lesson");
    if (seconds <= kFadeSeconds * 2 || seconds > 60)
      Fail(list.string() + ": a step shows for more than a second and at most a minute");
    steps.push_back({list.parent_path() / picture, seconds});
  }
  return steps;
}

std::string MakeVideo(const fs::path& list, const fs::path& work) {
  std::vector<Step> steps = ReadLesson(list);
  std::vector<std::string> arguments = {"ffmpeg",    "-nostdin", "-hide_banner",
                                        "-loglevel", "error",    "-y"};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Drawn by librsvg's own command, so the fonts of the captions load in a process of their own.
    fs::path file = work / ("step-" + std::to_string(i) + ".png");
    if (RunTool({"rsvg-convert", "-w", std::to_string(kWidth), "-h", std::to_string(kHeight), "-o",
                 file.string(), steps[i].picture.string()}) != 0)
      Fail(list.string() + ": rsvg-convert could not draw " + steps[i].picture.string());
    arguments.insert(arguments.end(),
                     {"-loop", "1", "-framerate", std::to_string(kFramesPerSecond), "-t",
                      std::to_string(steps[i].seconds), "-i", file.string()});
  }
  // Each step fades into the next where the one before it ends.
  std::ostringstream filter;
  std::string last = "[0:v]";
  double offset = 0;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    offset += steps[i - 1].seconds - kFadeSeconds;
    std::string made = "[v" + std::to_string(i) + "]";
    filter << last << "[" << i << ":v]xfade=transition=fade:duration=" << kFadeSeconds
           << ":offset=" << offset << made << ";";
    last = made;
  }
  filter << last << "format=yuv420p[out]";
  fs::path out = work / "lesson.webm";
  arguments.insert(arguments.end(), {"-filter_complex",
                                     filter.str(),
                                     "-map",
                                     "[out]",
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

std::optional<std::string> LessonListProblem(const fs::path& list) {
  try {
    for (const Step& step : ReadLesson(list))
      if (!fs::is_regular_file(step.picture))
        return list.string() + ": " + step.picture.filename().string() + " is not there";
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return std::nullopt;
}

bool IsLessonList(const fs::path& folder, const fs::path& file) {
  return file.parent_path() == folder / kLessons && file.extension() == ".json";
}

std::map<std::string, std::string> MakeLessonVideos(const fs::path& folder) {
  std::map<std::string, std::string> videos;
  if (!fs::is_directory(folder / kLessons)) return videos;
  std::vector<fs::path> lists;
  for (const auto& item : fs::directory_iterator(folder / kLessons))
    if (item.is_regular_file() && IsLessonList(folder, item.path())) lists.push_back(item.path());
  if (lists.empty()) return videos;
  Result<fs::path> work = CreateTemporaryFolder(fs::temp_directory_path());
  if (!work) Fail(work.error());
  try {
    for (const fs::path& list : lists)
      videos[std::string(kLessons) + "/" + list.stem().string() + ".webm"] = MakeVideo(list, *work);
  } catch (...) {
    fs::remove_all(*work);
    throw;
  }
  fs::remove_all(*work);
  return videos;
}

}  // namespace tales::app
