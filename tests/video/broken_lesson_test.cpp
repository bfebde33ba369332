// A masterclass whose video is broken, run through the tales executable as a child meets it:
// the plane says the video cannot be shown, the log says why, and the way back stays on screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/picture.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/video_files.h"

namespace tales {
namespace {

namespace fs = std::filesystem;
using testing::Near;
using testing::Picture;

TEST(BrokenLesson, ShowsThatItsVideoCannotBeShownWithTheWayBackAndLogsWhy) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string why;
  };
  const Case cases[] = {
      {"sound", testing::MakeSoundFile, "it has no pictures"},
      {"huge-picture", [](const fs::path& file) { testing::MakeHugePictureHead(file, 16000); },
       "4096 a side"},
      {"cut",
       [](const fs::path& file) {
         testing::MakeNumberedVideo(file.parent_path() / "whole.webm", {.frames = 60});
         testing::CopyCutShort(file.parent_path() / "whole.webm", file, 0.4);
       },
       "breaks off"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    const fs::path lessons = dir.path() / "content/bundles/Masterclasses";
    fs::create_directories(lessons / "lessons");
    const fs::path source = fs::path(TALES_SOURCE_DIR) / "content";
    fs::copy_file(source / "settings.json", dir.path() / "content/settings.json");
    fs::copy_file(source / "bundles/Masterclasses/ClayClass.json", lessons / "ClayClass.json");
    c.make(lessons / "lessons/snail.webm");

    const fs::path shot = dir.path() / "shot.png";
    const testing::ProgramResult run =
        testing::RunProgram({TALES_BINARY, "shot", "--content", (dir.path() / "content").string(),
                             "--scene", "ClayClass", "--frames", "30", "--data-dir",
                             (dir.path() / "data").string(), "--out", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    EXPECT_NE(run.out.find("Cannot play the video lesson: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.why), std::string::npos) << c.name << ": " << run.out;

    const Picture picture = testing::LoadPicture(shot);
    // White words across the black plane, and the round back button in the top-right corner.
    int white = 0;
    for (int x = 0; x < picture.width; ++x)
      if (Near(picture.At(x, picture.height * 329 / 720), {255, 255, 255}, 40)) ++white;
    EXPECT_GT(white, 50) << c.name;
    EXPECT_TRUE(Near(picture.At(picture.width * 1200 / 1280, picture.height * 49 / 720),
                     {0xa3, 0x45, 0x42}, 40))
        << c.name;
  }
}

}  // namespace
}  // namespace tales
