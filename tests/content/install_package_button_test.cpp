/*
 * Drives the install panel and the error window inside a running world, against a server that
 * publishes one package and the index naming it. A test first sets what the server answers, then
 * calls Start for a world and OpenPanel for a fresh panel. From there the patcher does the work,
 * and the panel shows its state by switching three child objects on and off, which Shown turns
 * into a string the tests can compare. The install process belongs to the patcher rather than the
 * panel, so it outlives a reloaded scene and the next panel can find it again.
 */
#include "content/install_package_button.h"

#include <gtest/gtest.h>

#include <set>

#include "content/content_test_world.h"
#include "content/content_types.h"
#include "delivery/patcher.h"
#include "engine/engine.h"
#include "support/hostile_zip.h"
#include "ui/pointer.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using namespace std::chrono_literals;

// The bar starts at 0.25 and the line at "before", so a test can tell an untouched status from one
// the patcher has written. The Install button reaches StartInstall through its onClick entry, so a
// tap and a direct call end in the same method.
constexpr const char* kPanel = R"(
  {"name": "Panel",
   "components": [{"type": "InstallPackageButton", "packageName": "Coloring",
                   "playButton": "Panel/Play", "installButton": "Panel/Install",
                   "statusObject": "Panel/Status", "progressBar": "Panel/Status/Bar",
                   "statusText": "Panel/Status/Line"}],
   "children": [
     {"name": "Play"},
     {"name": "Install",
      "components": [{"type": "Button", "onClick": [{"target": "Panel", "method": "StartInstall"}]}]},
     {"name": "Status", "children": [
       {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0.25}]},
       {"name": "Line", "components": [{"type": "Text", "text": "before"}]}]}]})";

class PackageButtonTest : public ContentTest {
 protected:
  // The index is built from the record AddZip returns, so the archive has to be added first.
  // Publish comes last, when both files are in the site.
  PackageButtonTest() {
    package = site.AddZip("packages/coloring.zip",
                          {{"package.json", R"({"format": 1, "scenes": [{"name": "Coloring",
                              "path": "Packages/Coloring", "file": "Coloring.json"}]})"},
                           {"Coloring.json", LabelScene("Coloring", "Раскраска")}});
    nlohmann::json index = {{"format", 1}, {"packages", {{"Coloring", package.ToJson()}}}};
    site.AddFile("packages/index.json", index.dump());
    site.Publish(*server);
  }

  // Can be called again in the same world: the scene is then loaded anew with a new panel, while
  // the patcher and its processes stay. The step gives the new panel a frame to choose its state.
  void OpenPanel() {
    world->LoadScene("Shop", std::string(R"({"objects": [)") + kPanel + "]}");
    world->Step();
  }
  // Which of play, install and status are shown.
  std::string Shown() {
    // Names are joined in the fixed order Play, Install, Status. If two parts were shown at once
    // the result would be, say, "Play Status", and a comparison with a single name would fail.
    std::string shown;
    for (const char* part : {"Play", "Install", "Status"})
      if (Active(std::string("Panel/") + part))
        shown += shown.empty() ? part : std::string(" ") + part;
    return shown;
  }
  InstallPackageButton& Panel() { return *Object("Panel").GetComponent<InstallPackageButton>(); }
  float Fill() { return Object("Panel/Status/Bar").GetComponent<Image>()->fillAmount; }
  std::string Line() { return Object("Panel/Status/Line").GetComponent<Text>()->text; }

  // Kept because the tests need its url to change the server's answer for this archive alone.
  net::RemoteFile package;
};

TEST_F(PackageButtonTest, InstallsShowingTheStatusAndEndsWithThePlayButton) {
  // The slowed answer stretches the download over many frames, so the status can be watched while
  // it changes.
  server->Set("/" + package.url, Answer(site.Bytes(package.url), Fault::kTrickle, 1ms));
  Start();
  OpenPanel();
  EXPECT_EQ(Shown(), "Install");
  EXPECT_EQ(Panel().installProcess, nullptr);

  TapObject(Object("Panel/Install"));
  EXPECT_EQ(Shown(), "Status");
  ASSERT_NE(Panel().installProcess, nullptr);
  // A set keeps each text once, however many frames it stays. More than two entries therefore
  // means the line really moved on during the install.
  std::set<std::string> lines;
  ASSERT_TRUE(world->StepUntil([&] {
    if (Shown() == "Status") lines.insert(Line());
    return Shown() == "Play";
  }));
  EXPECT_EQ(Panel().installProcess, nullptr);
  EXPECT_GT(lines.size(), 2u);  // the patcher's own lines, such as "Downloading 37%"
  EXPECT_TRUE(ContentPatcher().IsInstalled("Coloring"));

  // Installed before the panel is made: only the play button.
  Start();
  OpenPanel();
  EXPECT_EQ(Shown(), "Play");
}

TEST_F(PackageButtonTest, AFailedInstallFreezesTheStatusAndANewPanelOffersInstallAgain) {
  // Only the archive answers 500. The index is still served, so the failure falls inside the
  // install itself.
  server->Set("/" + package.url, Status(500));
  Start();
  OpenPanel();
  Panel().StartInstall();
  auto process = Panel().installProcess;
  ASSERT_TRUE(world->StepUntil([&] { return process->isDone(); }));
  // A few more frames after the end show that the panel leaves the status up instead of returning
  // to a button.
  world->Step(3);
  EXPECT_TRUE(process->error().has_value());
  EXPECT_EQ(Shown(), "Status");
  EXPECT_EQ(Panel().installProcess, process);

  OpenPanel();
  EXPECT_EQ(Shown(), "Install");
  // The new panel still gets the failed process from the patcher, yet shows Install: a finished
  // process with an error does not count as running.
  EXPECT_EQ(Panel().installProcess, process);
}

TEST_F(PackageButtonTest, ARunningInstallIsPickedUpByANewPanel) {
  server->Set("/" + package.url, Answer(site.Bytes(package.url), Fault::kTrickle, 2ms));
  Start();
  auto process = ContentPatcher().Install("Coloring");
  OpenPanel();
  EXPECT_EQ(Shown(), "Status");
  EXPECT_EQ(Panel().installProcess, process);
  // Until the patcher reports progress, the bar and the line keep what they had.
  if (!process->progress()) {
    EXPECT_FLOAT_EQ(Fill(), 0.25f);
    EXPECT_EQ(Line(), "before");
  }
  ASSERT_TRUE(world->StepUntil([&] { return Shown() == "Play"; }));
}

TEST_F(PackageButtonTest, AnArchiveThatWouldFillTheDiskEndsInTheFailedStateAndLosesNothing) {
  // A harmless package, installed before the bad one, gives the store something that could be
  // lost.
  auto puzzle = site.AddZip("packages/puzzle.zip", {{"package.json", R"({"format": 1})"}});
  const auto archives = HostileArchives({{"package.json", R"({"format": 1, "scenes": [{"name":
      "Coloring", "path": "Packages/Coloring", "file": "Coloring.json"}]})"},
                                         {"Coloring.json", LabelScene("Coloring", "Раскраска")}});
  for (const HostileArchive& hostile : archives) {
    SCOPED_TRACE(hostile.name);
    // As the package list declares it: only what it unpacks to is wrong.
    nlohmann::json index = {
        {"format", 1},
        {"packages",
         {{"Coloring", site.AddFile("packages/bomb.zip", hostile.bytes).ToJson()},
          {"Puzzle", puzzle.ToJson()}}}};
    site.AddFile("packages/index.json", index.dump());
    site.Publish(*server);
    // The world goes first, so that no patcher is at work in the folder being removed. Each
    // archive then meets an empty store.
    world.reset();
    std::filesystem::remove_all(dataDir / "data");
    Start();
    auto kept = ContentPatcher().Install("Puzzle");
    ASSERT_TRUE(world->StepUntil([&] { return kept->isDone(); }));
    ASSERT_FALSE(kept->error()) << *kept->error();
    // Taken with Puzzle in place and before Coloring is tried, so the comparison at the end
    // catches both a damaged Puzzle and leftovers of Coloring.
    const auto stored = Stored();

    OpenPanel();
    TapObject(Object("Panel/Install"));
    auto process = Panel().installProcess;
    ASSERT_TRUE(world->StepUntil([&] { return process->isDone(); }));
    world->Step(3);
    EXPECT_EQ(Shown(), "Status");
    EXPECT_TRUE(process->error().has_value());
    // The reason must be the one that belongs to this archive. An install that failed for another
    // cause, such as a broken download, would not pass.
    EXPECT_TRUE(LoggedWith("Package Coloring not installed: unusable archive: ", hostile.reason));
    EXPECT_FALSE(ContentPatcher().IsInstalled("Coloring"));
    EXPECT_EQ(Stored(), stored);
  }
}

TEST(ErrorWindowTest, ShowsItsMessageAndItsButtonQuits) {
  World world;
  // The scene names its components by type, so the types have to be registered before it is
  // loaded.
  RegisterContentTypes();
  world.LoadScene("Error", R"({"objects": [{"name": "Root", "children": [
    {"name": "Window", "active": false,
     "components": [{"type": "ErrorWindow", "errorText": "Root/Window/Text",
                     "closeButton": "Root/Window/Close"}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]},
                  {"name": "Close", "components": [{"type": "Button"}]}]}]}]})");
  world.Step();
  GameObject& window = *world.engine.Find("Root")->Find("Window");
  window.GetComponent<ErrorWindow>()->Show("Не хватает места");
  EXPECT_TRUE(window.activeInHierarchy());
  EXPECT_EQ(window.Find("Text")->GetComponent<Text>()->text, "Не хватает места");
  // Checked before the tap, so the quit is known to come from the button and not from showing the
  // window.
  EXPECT_FALSE(world.engine.quitRequested());
  TapObject(*window.Find("Close"));
  EXPECT_TRUE(world.engine.quitRequested());
}

}  // namespace
}  // namespace tales::testing
