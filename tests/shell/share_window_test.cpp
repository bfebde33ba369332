// The desktop's share window over a scene, driven by taps: "Save to Pictures" copies the picture
// into the pictures folder without writing over a file that is there, "Open" starts the viewer
// with an argument vector, and both wait for an adult's task when the parental gate is on.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "engine/engine.h"
#include "services/prefs.h"
#include "services/settings.h"
#include "shell/parental_gate.h"
#include "shell/share_window.h"
#include "support/object_path.h"
#include "support/picture.h"
#include "support/screen_tap.h"
#include "support/temp_dir.h"
#include "support/world.h"
#include "ui/widgets.h"

namespace tales {
namespace {

namespace fs = std::filesystem;

// The scene has just a camera; the window under test is added by OpenShareWindow.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";

// The result goes into World's constructor, so the setting is in place before a share window
// opens.
Services WithGate(bool on) {
  Services services;
  services.Add(std::make_shared<Settings>(nlohmann::json::object_t{{"parentalGate", on}}));
  return services;
}

// The parameter says whether the parental gate is on, and each TEST_P runs once with either value.
// Commands the window would start are collected in started, so no viewer is launched and the tests
// can inspect the exact arguments.
class ShareWindowTest : public ::testing::TestWithParam<bool> {
 protected:
  // The types are registered before the scene that names them is loaded, and the picture is on
  // disk before the window is asked to share it. The closing step gives the window a frame before
  // the first tap.
  ShareWindowTest() : world(WithGate(GetParam())) {
    app::RegisterAllTypes();
    world.LoadScene("Scene", kScene);
    testing::WritePicture(dir / "pine-tree.png", 64, 36, {20, 120, 40});
    request = {.files = {dir / "pine-tree.png"}, .subject = "С Новым годом", .text = "link"};
    // Both callbacks capture this and look at the fixture when called, so they are valid only
    // while it lives. The Pictures folder is only named here, not made.
    outside = {.picturesFolder = [this] { return dir / "Pictures"; },
               .start =
                   [this](const std::vector<std::string>& argv) {
                     started.push_back(argv);
                     return true;
                   }};
    OpenShareWindow(world.engine, request, outside);
    world.Step();
  }

  void Tap(const std::string& path) {
    testing::TapWhere(world.engine, path);
    world.Step();
  }
  // Solves the adult's task when the gate asks for it.
  void PassTheGate() {
    // With the gate off there is nothing to solve, so the tests can call this after each gated tap
    // in both variants.
    if (!GetParam()) return;
    ASSERT_TRUE(testing::ActiveAt(world.engine, "ParentalGate"));
    // The task is copied before the first key is tapped, so the loop does not depend on the gate
    // object while its keys are being pressed. Each digit is also the name of its key: 7 taps
    // ParentalGate/Keys/7.
    const ParentalGate::Task task = world.engine.FindObjectOfType<ParentalGate>()->task();
    for (int digit : task)
      Tap("ParentalGate/Keys/" + std::to_string(digit));
  }
  std::string Status() {
    return testing::ObjectAt(world.engine, "ShareWindow/Status").GetComponent<Text>()->text;
  }

  testing::World world;
  testing::TempDir dir;
  ShareRequest request;
  ShareOutside outside;
  std::vector<std::vector<std::string>> started;
};

TEST_P(ShareWindowTest, SavesUnderAFreeNameAndKeepsTheFileThatIsThere) {
  fs::create_directories(dir / "Pictures");
  // Takes the picture's own name, so the first save has to go to pine-tree-2.png and the second,
  // with that taken too, to pine-tree-3.png.
  testing::WriteFile(dir / "Pictures/pine-tree.png", "the user's own picture");
  Tap("ShareWindow/Save");
  EXPECT_EQ(fs::exists(dir / "Pictures/pine-tree-2.png"), !GetParam())
      << "saved at once only without the adult's task";
  PassTheGate();
  EXPECT_EQ(testing::ReadFile(dir / "Pictures/pine-tree.png"), "the user's own picture");
  EXPECT_EQ(testing::ReadFile(dir / "Pictures/pine-tree-2.png"),
            testing::ReadFile(dir / "pine-tree.png"));
  EXPECT_EQ(Status(), "Сохранено: pine-tree-2.png");
  // Once more: the next free name.
  Tap("ShareWindow/Save");
  PassTheGate();
  EXPECT_TRUE(fs::exists(dir / "Pictures/pine-tree-3.png"));
  EXPECT_TRUE(started.empty());
}

TEST_P(ShareWindowTest, SavingIntoAFolderThatCannotBeMadeSaysSoAndKeepsThePicture) {
  // A plain file already has the folder's name, so the directory cannot be created and the save
  // has to fail.
  testing::WriteFile(dir / "Pictures", "a file where the folder would be");
  Tap("ShareWindow/Save");
  PassTheGate();
  EXPECT_EQ(Status(), "Не удалось сохранить картинку.");
  EXPECT_EQ(testing::ReadFile(dir / "Pictures"), "a file where the folder would be");
  EXPECT_TRUE(fs::exists(dir / "pine-tree.png"));
}

TEST_P(ShareWindowTest, OpensThePictureInTheViewerWithAnArgumentVector) {
  Tap("ShareWindow/Open");
  // Checked before the task is solved: with the gate on, nothing may have started yet.
  EXPECT_EQ(started.size(), GetParam() ? 0u : 1u) << "started at once only without the task";
  PassTheGate();
  // Exactly one start in both variants, so passing the gate runs the held action once and does not
  // repeat it.
  ASSERT_EQ(started.size(), 1u);
  // The path is an element of its own, so a space in it would not split it into two arguments.
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", (dir / "pine-tree.png").string()}));
  EXPECT_EQ(Status(), "");
}

TEST_P(ShareWindowTest, TheCloseButtonTakesTheWindowAwayAndASecondRequestWaitsForIt) {
  // The fixture's constructor has already opened a window, so this is the second request, and the
  // count below must still be 1.
  OpenShareWindow(world.engine, request, outside);
  world.Step();
  int windows = 0;
  world.engine.VisitActive([&](GameObject& object) {
    windows += object.name == "ShareWindow";
    return true;
  });
  EXPECT_EQ(windows, 1);
  Tap("ShareWindow/Close");
  EXPECT_EQ(world.engine.Find("ShareWindow"), nullptr);
}

// A plain TEST cannot use the parameterized fixture, so it builds its own world with the gate off,
// and each tap acts without a task. The language is stored before the window opens.
TEST(ShareWindow, SpeaksTheStoredLanguage) {
  testing::World world(WithGate(false));
  app::RegisterAllTypes();
  world.LoadScene("Scene", kScene);
  world.engine.Service<PreferenceStore>().SetString("currentLang", "en");
  testing::TempDir dir;
  testing::WritePicture(dir / "snowman.png", 64, 36, {240, 240, 250});
  // Takes the name snowman.png, which is why the status below speaks of snowman-2.png.
  testing::WriteFile(dir / "Pictures/snowman.png", "kept");
  OpenShareWindow(world.engine, {.files = {dir / "snowman.png"}, .subject = "s", .text = "t"},
                  {.picturesFolder = [&] { return dir / "Pictures"; },
                   .start = [](const std::vector<std::string>&) { return false; }});
  world.Step();
  auto text = [&](const std::string& path) {
    return testing::ObjectAt(world.engine, path).GetComponent<Text>()->text;
  };
  EXPECT_EQ(text("ShareWindow/Title"), "Share the picture");
  EXPECT_EQ(text("ShareWindow/Save/Caption"), "Save to Pictures");
  EXPECT_EQ(text("ShareWindow/Open/Caption"), "Open");
  testing::TapWhere(world.engine, "ShareWindow/Save");
  world.Step();
  EXPECT_EQ(text("ShareWindow/Status"), "Saved as snowman-2.png");
  // A viewer that cannot be started says so in the window.
  testing::TapWhere(world.engine, "ShareWindow/Open");
  world.Step();
  EXPECT_EQ(text("ShareWindow/Status"), "The picture could not be opened.");
}

INSTANTIATE_TEST_SUITE_P(Gate, ShareWindowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           // Replaces the default index at the end of the test name, giving
                           // GateOff and GateOn in place of 0 and 1. GoogleTest accepts only
                           // letters, digits and underscores here.
                           return param.param ? "GateOn" : "GateOff";
                         });

}  // namespace
}  // namespace tales
