/*
 * Makes videos from small lesson folders and checks them by decoding them again with ffmpeg and
 * ffprobe, which must be installed. The fixture writes two pictures, a test adds snail.json, and
 * Videos turns the folder into a map from file name to video bytes. Sound decodes a video to
 * samples, and Peak measures how loud a stretch of them is, which tells the quiet tune from the
 * louder voice. Sound and Streams share one probe file, which each writes anew before reading it.
 */
#include "app/pack_lessons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/program.h"
#include "support/temp_dir.h"

namespace tales::app {
namespace {

using ::testing::HasSubstr;
using testing::RunProgram;
using testing::TempDir;
using testing::WriteFile;

// Sound has ffmpeg resample to this rate and Peak turns seconds into sample indexes with it, so
// both must use the same number: 0.5 s is sample 24000.
constexpr int kRate = 48000;

// The picture has the same 1280 by 720 size that the test expects of the video stream.
std::string Screen(const std::string& color) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720">)"
         R"(<rect width="1280" height="720" fill=")" +
         color + R"("/></svg>)";
}

// Two steps faded into each other over half a second: 8.5 seconds.
constexpr const char* kLesson = R"({"title": {"ru": "Лепим улитку", "en": "A clay snail"},
  "steps": [{"picture": "one.svg", "seconds": 6}, {"picture": "two.svg", "seconds": 3}]})";

class PackLessons : public ::testing::Test {
 protected:
  // The lesson list is left to each test, since its content is what varies.
  void SetUp() override {
    WriteFile(dir / "lessons" / "one.svg", Screen("#ff8800"));
    WriteFile(dir / "lessons" / "two.svg", Screen("#0088ff"));
  }

  // The sound of a packed video, mono at kRate.
  std::vector<std::int16_t> Sound(const std::string& video) {
    WriteFile(dir / "probe.webm", video);
    // The output is raw 16-bit samples without a header, mixed to one channel, so its bytes can be
    // taken as samples directly.
    testing::ProgramResult decoded = RunProgram(
        {"ffmpeg", "-hide_banner", "-loglevel", "error", "-i", (dir / "probe.webm").string(),
         "-map", "0:a", "-ac", "1", "-ar", std::to_string(kRate), "-f", "s16le", "-"});
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
    // Two bytes make one sample. They are copied in the order they arrive, which fits a
    // little-endian machine, as s16le asks.
    std::vector<std::int16_t> samples(decoded.out.size() / 2);
    std::memcpy(samples.data(), decoded.out.data(), samples.size() * 2);
    return samples;
  }

  // Gives one line for each stream. Sound has no width or height, so its line holds the codec name
  // alone.
  std::string Streams(const std::string& video) {
    WriteFile(dir / "probe.webm", video);
    return RunProgram({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,width,height",
                       "-of", "csv=p=0", (dir / "probe.webm").string()})
        .out;
  }

  TempDir dir;
};

// Every video of the folder, made on a pool of two.
std::map<std::string, std::string> Videos(const std::filesystem::path& folder) {
  // The pool outlives the loop that collects the results. An exception from making the list or
  // from a get() leaves this function, and the test of bad titles relies on that.
  JobPool jobs(2);
  std::map<std::string, std::string> videos;
  for (auto& [name, video] : MakeLessonVideos(folder, jobs))
    videos[name] = video.get();
  return videos;
}

// The loudest sample between two times, as a share of full scale.
double Peak(const std::vector<std::int16_t>& samples, double from, double to) {
  // Samples are widened to int before abs, because the magnitude of -32768 does not fit in 16
  // bits; it gives a peak of exactly 1. A stretch past the end of the sound gives 0, so an upper
  // bound alone does not show that there is sound.
  int peak = 0;
  for (auto at = static_cast<std::size_t>(from * kRate);
       at < samples.size() && at < static_cast<std::size_t>(to * kRate); ++at)
    peak = std::max(peak, std::abs(static_cast<int>(samples[at])));
  return peak / 32768.0;
}

TEST_F(PackLessons, ALessonGetsItsTitleSpokenOverATuneAndTheSameBytesEachTime) {
  WriteFile(dir / "lessons" / "snail.json", kLesson);
  const auto videos = Videos(dir.path());
  ASSERT_EQ(videos.size(), 1u);
  const std::string& video = videos.at("lessons/snail.webm");
  EXPECT_EQ(Streams(video), "vp9,1280,720\nopus\n");

  const std::vector<std::int16_t> sound = Sound(video);
  EXPECT_NEAR(static_cast<double>(sound.size()) / kRate, 8.5, 0.05);
  // The tune alone, softly, until the title is spoken where the player opens the lesson (4 s);
  // the voice well over it; the tune to the end.
  EXPECT_GT(Peak(sound, 0.5, 4.1), 0.01);
  // Together with the lower bound above, this shows that the tune is already playing and that the
  // louder voice has not begun.
  EXPECT_LT(Peak(sound, 0.5, 4.1), 0.1);
  EXPECT_GT(Peak(sound, 4.2, 7), 0.3);
  EXPECT_GT(Peak(sound, 7.8, 8.2), 0.005);

  // The whole maps are compared, names and bytes, so the encoding must not depend on the time or
  // on which job ends first.
  EXPECT_EQ(Videos(dir.path()), videos);

  // Without a title the tune plays alone.
  WriteFile(dir / "lessons" / "snail.json", R"({"steps": [{"picture": "one.svg", "seconds": 2}]})");
  const std::vector<std::int16_t> tune = Sound(Videos(dir.path()).at("lessons/snail.webm"));
  // The upper bound covers the whole two seconds, so a voice anywhere would break it. The lower
  // bound leaves out the first and last half second, where the tune may be softer.
  EXPECT_LT(Peak(tune, 0, 2), 0.1);
  EXPECT_GT(Peak(tune, 0.5, 1.5), 0.01);
}

TEST_F(PackLessons, ABadTitleIsRefusedNamingTheLesson) {
  // In turn: a string in place of an object, no language, only a language other than Russian and
  // English, an empty text, and a text that is a number.
  const std::string cases[] = {
      R"("title": "Улитка")",   R"("title": {})",        R"("title": {"de": "Schnecke"})",
      R"("title": {"ru": ""})", R"("title": {"ru": 5})",
  };
  for (const std::string& title : cases) {
    SCOPED_TRACE(title);
    WriteFile(dir / "lessons" / "snail.json",
              "{" + title + R"(, "steps": [{"picture": "one.svg", "seconds": 2}]})");
    // No problem found becomes an empty string, which fails the match with a readable message
    // instead of throwing here.
    EXPECT_THAT(LessonListProblem(dir / "lessons" / "snail.json").value_or(""),
                HasSubstr("snail.json: the title is"));
    // Making the video must refuse the title with the same words as the check of the list. The
    // failure line is reached only when nothing was thrown.
    try {
      Videos(dir.path());
      ADD_FAILURE() << "made a video";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr("snail.json: the title is"));
    }
  }
}

}  // namespace
}  // namespace tales::app
