/*
 * Runs a Patcher in a stepped world against a fault server that serves the test's content. The
 * fixture publishes a zip with one scene and the index that lists it, and Start restarts the world
 * with a Patcher pointed at that index's server. Install returns a process at once, so the tests
 * step the world until it is done and then check its progress, its error and what counts as
 * installed. One test carries an install over a restart, the other breaks one answer at a time and
 * then repeats the install.
 */
#include "delivery/patcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "base/log.h"
#include "engine/engine.h"
#include "support/content_site.h"
#include "support/content_site_test.h"
#include "support/fault_server.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace tales {
namespace {

using testing::ContentSite;
using testing::ContentSiteTest;
using testing::FaultServer;
using ::testing::HasSubstr;
using testing::LabelScene;
using testing::Status;
using testing::TempDir;
using testing::World;

class PatcherTest : public ContentSiteTest {
 protected:
  PatcherTest() {
    auto package =
        site.AddZip("packages/coloring.zip",
                    {{"package.json",
                      R"({"format": 1, "scenes": [{"name": "Coloring", "path": "Packages/Coloring",
                                       "file": "Coloring.json"}]})"},
                     {"Coloring.json", LabelScene("Coloring", "Раскраска")}});
    nlohmann::json index = {{"format", 1}, {"packages", {{"Coloring", package.ToJson()}}}};
    site.AddFile("packages/index.json", index.dump());
    site.Publish(*server);
  }

  Patcher& Start() {
    PatcherSettings settings;
    settings.server.url = url;
    // Both folders lie under the fixture's dataDir, so a second Start in the same test finds what
    // the first one installed.
    settings.installFolder = dataDir / "packages";
    settings.downloadFolder = dataDir / "downloads";
    Services services;
    services.Make<Patcher>(settings);
    // The services are moved into the restarted world, so the Patcher has to be fetched back from
    // its engine.
    return Restart(std::move(services)).engine.Service<Patcher>();
  }
};

TEST_F(PatcherTest, InstallDownloadsThePackageAndItsScenesOpenAfterARestart) {
  Patcher& patcher = Start();
  EXPECT_FALSE(patcher.IsInstalled("Coloring"));
  EXPECT_EQ(patcher.GetInstallProcess("Coloring"), nullptr);
  auto process = patcher.Install("Coloring");
  // Asking again while the install is under way joins it: the same process comes back, not a
  // second download.
  EXPECT_EQ(patcher.Install("Coloring"), process);
  EXPECT_EQ(patcher.GetInstallProcess("Coloring"), process);
  EXPECT_FALSE(process->progress());
  int completions = 0;
  process->onCompleted = [&](InstallProcess& ended) {
    ++completions;
    EXPECT_EQ(&ended, process.get());
    EXPECT_TRUE(ended.isDone());
  };
  ASSERT_TRUE(world->StepUntil([&] { return process->isDone(); }));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(process->error()) << *process->error();
  ASSERT_TRUE(process->progress());
  EXPECT_FLOAT_EQ(process->progress()->fraction, 1);
  EXPECT_EQ(process->progress()->statusText, "Installed");
  EXPECT_TRUE(patcher.IsInstalled("Coloring"));
  world->engine.LoadScene("Coloring");
  world->Step();
  EXPECT_NE(world->engine.Find("Coloring"), nullptr);

  // With the server gone, whatever the restarted patcher knows must come from the install folder.
  server.reset();
  Patcher& restarted = Start();
  EXPECT_TRUE(restarted.IsInstalled("Coloring"));
  EXPECT_NE(world->engine.FindSceneEntry("Coloring"), nullptr);
  // Installing it again needs no server.
  auto again = restarted.Install("Coloring");
  ASSERT_TRUE(world->StepUntil([&] { return again->isDone(); }));
  EXPECT_FALSE(again->error());
}

TEST_F(PatcherTest, AFailedInstallLeavesNothingInstalledAndCanBeRepeated) {
  Patcher& patcher = Start();
  struct Case {
    std::string path;
    testing::Route route;
    std::string name;
    std::string error;
  };
  const Case cases[] = {
      {"/packages/coloring.zip", Status(404), "Coloring", "http error: HTTP 404"},
      {"/packages/coloring.zip",
       testing::Answer(site.Bytes("packages/coloring.zip"), testing::Fault::kCutMidBody),
       "Coloring", "network error"},
      {"/packages/index.json", Status(500), "Coloring", "package list: http error: HTTP 500"},
      {"/packages/index.json", testing::Answer("[]"), "Coloring",
       "package list: index.json is not a JSON object of format 1"},
      {"/packages/index.json", testing::Answer(site.Bytes("packages/index.json")), "Paint",
       "no package named Paint"},
  };
  for (const Case& c : cases) {
    // Puts back the good answers that the case before replaced, so a single path is broken at a
    // time.
    site.Publish(*server);
    server->Set(c.path, c.route);
    auto process = patcher.Install(c.name);
    ASSERT_TRUE(world->StepUntil([&] { return process->isDone(); }));
    ASSERT_TRUE(process->error()) << c.path;
    // A substring is enough here because the message may carry more detail; the log line below
    // must repeat it in full.
    EXPECT_THAT(*process->error(), HasSubstr(c.error));
    EXPECT_FALSE(patcher.IsInstalled(c.name));
    EXPECT_TRUE(log.Contains("Package " + c.name + " not installed: " + *process->error()));
  }
  site.Publish(*server);
  auto process = patcher.Install("Coloring");
  ASSERT_TRUE(world->StepUntil([&] { return process->isDone(); }));
  EXPECT_FALSE(process->error());
  EXPECT_TRUE(patcher.IsInstalled("Coloring"));
}

}  // namespace
}  // namespace tales
