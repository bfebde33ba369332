/*
 * Runs the Addressables service against a test server that publishes two books, each with a bundle
 * of its own and one bundle in common. Start builds a new engine over the same cache folder, so a
 * test can download, restart, take the server away or change what it answers, and see what the
 * cache still provides. Operations progress as the world is stepped, so a test passes a handle to
 * Finish before reading its status, result or error. The catalogue parser is tested directly at
 * the end, without a server or an engine.
 */
#include "delivery/addressables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "base/errors.h"
#include "base/log.h"
#include "delivery/content_catalog.h"
#include "engine/engine.h"
#include "support/content_site.h"
#include "support/content_site_test.h"
#include "support/fault_server.h"
#include "support/temp_dir.h"
#include "support/world.h"
#include "ui/widgets.h"

namespace tales {
namespace {

using testing::ContentSite;
using testing::ContentSiteTest;
using testing::FaultServer;
using ::testing::HasSubstr;
using testing::LabelScene;
using testing::TempDir;
using testing::World;

// The shared bundle is what lets tests tell a size or download counted per key from one counted
// per bundle.
class AddressablesTest : public ContentSiteTest {
 protected:
  AddressablesTest() {
    kolobok = site.AddZip("addressables/kolobok.zip",
                          {{"Kolobok.json", LabelScene("Kolobok", "Колобок")}});
    shared = site.AddZip("addressables/shared.zip", {{"readme.txt", "shared art"}});
    site.AddKey("Kolobok", "Kolobok", "Kolobok.json", {kolobok, shared});
    teremok = site.AddZip("addressables/teremok.zip",
                          {{"Teremok.json", LabelScene("Teremok", "Теремок")}});
    site.AddKey("Teremok", "Teremok", "Teremok.json", {teremok, shared});
    // Publishing comes after both keys are added, so the server's catalogue lists them. A test
    // that changes the site later has to publish again before the server shows the change.
    site.Publish(*server);
  }

  // A fresh engine, as after a restart of the application, using the same cache.
  Addressables& Start(const std::string& source = "") {
    // The service returned belongs to the engine just started, so tests take a new reference from
    // each Start and stop using the earlier one. The source name tells apart the catalogue copies
    // kept in the one cache folder.
    AddressablesSettings settings;
    settings.server.url = url;
    settings.source = source;
    settings.cacheFolder = dataDir.path();
    Services services;
    services.Make<Addressables>(settings);
    return Restart(std::move(services)).engine.Service<Addressables>();
  }

  // Waits for the end of the operation, not for its success, so callers check the status
  // themselves. ASSERT_TRUE leaves only this helper: after a timeout the test marks a failure but
  // runs on.
  template <class Handle>
  void Finish(const Handle& op) {
    ASSERT_TRUE(world->StepUntil([&] { return op->isDone(); }));
  }

  // The text of the key's scene once it has opened, or why it did not.
  std::string Opened(Addressables& content, const std::string& key) {
    // Returning the error in place of the text makes a failed comparison show the reason. The
    // lookup works because the scenes here are made by LabelScene with an object named like the
    // key.
    auto scene = content.LoadScene(key);
    Finish(scene);
    if (scene->status() != OperationStatus::Succeeded) return scene->error();
    return world->engine.Find(key)->GetComponent<Text>()->text;
  }

  // Kept for their sizes, which give the expected download totals, and for listing the shared
  // bundle again under a changed key.
  net::RemoteFile kolobok, shared, teremok;
};

TEST_F(AddressablesTest, DownloadBringsTheBundlesIntoTheCacheAndTheSceneOpens) {
  Addressables& content = Start();
  auto size = content.GetDownloadSize("Kolobok");
  Finish(size);
  EXPECT_EQ(size->status(), OperationStatus::Succeeded);
  // Nothing is cached yet, so both of the key's bundles count.
  EXPECT_EQ(size->result(), static_cast<std::int64_t>(kolobok.size + shared.size));

  auto download = content.DownloadDependencies("Kolobok");
  Finish(download);
  EXPECT_EQ(download->status(), OperationStatus::Succeeded) << download->error();
  // The download must report the same total that GetDownloadSize promised, or a progress display
  // built on the two would disagree.
  EXPECT_EQ(download->GetDownloadStatus().totalBytes, size->result());
  EXPECT_EQ(download->GetDownloadStatus().downloadedBytes, size->result());
  EXPECT_FLOAT_EQ(download->GetDownloadStatus().Percent(), 1);

  auto again = content.GetDownloadSize("Kolobok");
  Finish(again);
  // Zero means that everything the key needs is cached; an unknown size is -1 instead.
  EXPECT_EQ(again->result(), 0);
  // Teremok needs only its own bundle now.
  auto other = content.GetDownloadSize("Teremok");
  Finish(other);
  EXPECT_EQ(other->result(), static_cast<std::int64_t>(teremok.size));

  auto scene = content.LoadScene("Kolobok", LoadSceneMode::Single, 100);
  Finish(scene);
  ASSERT_EQ(scene->status(), OperationStatus::Succeeded) << scene->error();
  EXPECT_EQ(scene->result().name, "Kolobok");
  EXPECT_EQ(scene->result().path, "Books/Kolobok");
  ASSERT_NE(world->engine.Find("Kolobok"), nullptr);
  EXPECT_EQ(world->engine.Find("Kolobok")->GetComponent<Text>()->text, "Колобок");
  // Five operations and a scene load have used the catalogue by now, yet it was fetched once for
  // the whole run.
  EXPECT_EQ(server->RequestCount("/catalog.json"), 1);
}

TEST_F(AddressablesTest, CallbacksRunAtTheFrameStartAfterTheOperationIsSeenDone) {
  Addressables& content = Start();
  auto size = content.GetDownloadSize("Kolobok");
  std::vector<long long> calls;
  size->Completed([&] { calls.push_back(world->engine.time().frameCount); });
  Finish(size);
  long long doneAt = world->engine.time().frameCount;
  // Finish returns in the frame where the operation is first seen done, and the callback must not
  // have run by then. It comes with the next step: if doneAt is 5, the recorded frame is 6.
  EXPECT_TRUE(calls.empty());
  world->Step();
  EXPECT_THAT(calls, ::testing::ElementsAre(doneAt + 1));

  // Registered after the end, it runs at the next frame start, once.
  size->Completed([&] { calls.push_back(-world->engine.time().frameCount); });
  EXPECT_EQ(calls.size(), 1u);
  world->Step(3);
  EXPECT_THAT(calls, ::testing::ElementsAre(doneAt + 1, -(doneAt + 2)));
}

TEST_F(AddressablesTest, CachedKeyOpensAfterARestartWithoutTheServer) {
  Addressables& first = Start();
  auto download = first.DownloadDependencies("Kolobok");
  Finish(download);
  ASSERT_EQ(download->status(), OperationStatus::Succeeded) << download->error();

  // The server goes before the restart, so the new engine has nothing but the cache folder to work
  // from.
  server.reset();
  Addressables& content = Start();
  auto size = content.GetDownloadSize("Kolobok");
  Finish(size);
  EXPECT_EQ(size->result(), 0);
  // Answered from the kept copy, whatever the fetch beside it comes to.
  EXPECT_TRUE(world->StepUntil([&] {
    return log.Contains(
        "Content catalogue not fetched (network error: cannot connect after 0 bytes); "
        "using the copy kept from an earlier run");
  }));
  auto scene = content.LoadScene("Kolobok");
  Finish(scene);
  EXPECT_EQ(scene->status(), OperationStatus::Succeeded) << scene->error();
  EXPECT_NE(world->engine.Find("Kolobok"), nullptr);

  // What is not cached fails, and says why.
  auto missing = content.DownloadDependencies("Teremok");
  Finish(missing);
  EXPECT_EQ(missing->status(), OperationStatus::Failed);
  EXPECT_THAT(missing->error(), HasSubstr("network error"));
}

TEST_F(AddressablesTest, KeysSharingABundleDownloadItOnce) {
  Addressables& content = Start();
  auto a = content.DownloadDependencies("Kolobok");
  // Started before the first download is stepped, so the two overlap. Finishing one first would
  // let the cache alone explain the single request for the shared bundle.
  auto b = content.DownloadDependencies("Teremok");
  Finish(a);
  Finish(b);
  EXPECT_EQ(a->status(), OperationStatus::Succeeded) << a->error();
  EXPECT_EQ(b->status(), OperationStatus::Succeeded) << b->error();
  EXPECT_EQ(server->RequestCount("/addressables/shared.zip"), 1);
  EXPECT_EQ(server->RequestCount("/catalog.json"), 1);
}

TEST_F(AddressablesTest, WithoutAnyCatalogueTheSizeIsUnknownAndEverythingFails) {
  server.reset();
  // The cache folder is still empty here, so there is no kept catalogue to fall back on, unlike
  // after an earlier successful run.
  Addressables& content = Start();
  auto size = content.GetDownloadSize("Kolobok");
  auto scene = content.LoadScene("Kolobok");
  Finish(size);
  Finish(scene);
  EXPECT_EQ(size->status(), OperationStatus::Failed);
  // The result is -1 rather than 0, so that a caller cannot mistake an unknown size for a book
  // that is fully cached.
  EXPECT_EQ(size->result(), -1);
  EXPECT_EQ(scene->status(), OperationStatus::Failed);
  EXPECT_EQ(scene->error(), "no content catalogue");
  EXPECT_TRUE(
      log.Contains("Content catalogue not fetched (network error: cannot connect after 0 bytes)"));
}

TEST_F(AddressablesTest, UnknownKeysAndAnUnconfiguredSystemFail) {
  Addressables& content = Start();
  auto size = content.GetDownloadSize("Repka");
  Finish(size);
  EXPECT_EQ(size->result(), -1);
  EXPECT_EQ(size->error(), "no content key Repka");

  // The new world is made without Start, so its Addressables service has no settings. The
  // reference held in content belongs to the old engine and must not be used from here on.
  world.reset();
  world.emplace();
  auto download = world->engine.Service<Addressables>().DownloadDependencies("Kolobok");
  Finish(download);
  EXPECT_EQ(download->error(), "content delivery is not set up");
}

TEST_F(AddressablesTest, ABrokenCatalogueFromTheServerLeavesTheKeptCopy) {
  Addressables& first = Start();
  // This first run puts a good catalogue and the book's bundles into the cache before the server's
  // answer is spoilt.
  Finish(first.DownloadDependencies("Kolobok"));
  // The answer is valid JSON with the right format number, so it gets past those checks and is
  // refused for the shape of one key.
  server->Set("/catalog.json", testing::Answer(R"({"format": 1, "keys": {"Kolobok": 3}})"));

  Addressables& content = Start();
  auto scene = content.LoadScene("Kolobok");
  Finish(scene);
  EXPECT_EQ(scene->status(), OperationStatus::Succeeded) << scene->error();
  // The cached book opened from the kept copy, without waiting for the fetch beside it.
  EXPECT_TRUE(world->StepUntil([&] {
    return log.Contains(
        "Content catalogue not fetched (unusable catalogue: keys.Kolobok: expected an object); "
        "using the copy kept from an earlier run");
  }));
  // Having a usable kept copy does not count as a fetch: the flag stays false when the server's
  // answer was refused.
  EXPECT_FALSE(content.catalogueFetched());
}

TEST_F(AddressablesTest, OfflineAKeyOpensAsItsSourceKeptItUnlessOnlyAnotherSourcesCopyIsCached) {
  // Source A keeps the first catalogue together with the original Kolobok bundle. B starts after
  // the retold book is published, but downloads only Teremok, so B's catalogue names a Kolobok
  // bundle that is not in the cache.
  Finish(Start("A").DownloadDependencies("Kolobok"));
  const net::RemoteFile retold = site.AddZip(
      "addressables/kolobok-2.zip", {{"Kolobok.json", LabelScene("Kolobok", "Колобок и лиса")}});
  site.AddKey("Kolobok", "Kolobok", "Kolobok.json", {retold, shared});
  site.Publish(*server);
  Finish(Start("B").DownloadDependencies("Teremok"));

  // The server is switched off rather than destroyed because it has to come back later in the
  // test.
  server->SetDown(true);
  // B lists the retold book, which is not cached; A's copy lists the one that is.
  Addressables& before = Start("B");
  // B's own copy cannot open the book, so the key falls back to A's copy, whose bundle is cached,
  // and the original text appears.
  EXPECT_EQ(Opened(before, "Kolobok"), "Колобок");
  EXPECT_EQ(Opened(before, "Teremok"), "Теремок");

  server->SetDown(false);
  // With the retold bundle cached as well, both versions can be opened offline, and the source's
  // own catalogue copy decides between them.
  Finish(Start("B").DownloadDependencies("Kolobok"));
  server->SetDown(true);
  struct Case {
    const char* source;
    const char* text;
  };
  // A still opens the original although a newer version is cached, because its own copy comes
  // before those of other sources.
  const Case cases[] = {
      {"B", "Колобок и лиса"},
      {"A", "Колобок"},
      {"C", "Колобок и лиса"},  // a source never reached: the newest copy first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Opened(Start(c.source), "Kolobok"), c.text);
  }
}

TEST_F(AddressablesTest, UnloadClosesTheLoadedSceneOnce) {
  Addressables& content = Start();
  // Additive mode adds the scene to those already open instead of replacing them.
  auto scene = content.LoadScene("Kolobok", LoadSceneMode::Additive);
  Finish(scene);
  ASSERT_EQ(scene->status(), OperationStatus::Succeeded) << scene->error();
  auto unload = content.UnloadScene(scene->result());
  Finish(unload);
  EXPECT_EQ(unload->status(), OperationStatus::Succeeded);
  EXPECT_EQ(world->engine.Find("Kolobok"), nullptr);
  // The same scene value is handed in again; it no longer names an open scene, so the operation
  // fails instead of closing something else.
  auto twice = content.UnloadScene(scene->result());
  Finish(twice);
  EXPECT_EQ(twice->status(), OperationStatus::Failed);
}

TEST_F(AddressablesTest, LoadsReadyTogetherReachTheEngineHighestPriorityFirst) {
  Addressables& content = Start();
  // Both books are cached beforehand, so neither load waits on the network and priority alone can
  // decide the order.
  Finish(content.DownloadDependencies("Kolobok"));
  Finish(content.DownloadDependencies("Teremok"));
  // The low priority is requested first on purpose: opening in request order would put Kolobok
  // first and fail the test.
  auto low = content.LoadScene("Kolobok", LoadSceneMode::Additive, 1);
  auto high = content.LoadScene("Teremok", LoadSceneMode::Additive, 100);
  Finish(low);
  Finish(high);
  auto open = world->engine.OpenScenes();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].name, "Teremok");
  EXPECT_EQ(open[1].name, "Kolobok");
}

TEST(ContentCatalogue, RefusesWhatItCannotUseAndNamesThePlace) {
  // A digest of the accepted form, 64 lowercase hexadecimal digits, so that cases about other
  // fields do not fail on it.
  const std::string digest(64, 'a');
  auto bundle = [&](const std::string& url, const std::string& sha) {
    return R"({"url": ")" + url + R"(", "size": 10, "sha256": ")" + sha + R"("})";
  };
  // The bundles text goes between the list brackets as it is, so an empty string makes an empty
  // bundle list.
  auto key = [&](const std::string& file, const std::string& bundles) {
    return R"({"format": 1, "keys": {"K": {"scene": {"name": "K", "path": "Books/K", "file": ")" +
           file + R"("}, "bundles": [)" + bundles + "]}}}";
  };
  struct Case {
    std::string text;
    std::string error;
  };
  // Each entry spoils one part of the catalogue, and the whole message is compared, including the
  // path to the offending place.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"format": 2, "keys": {}})", "format: expected 1"},
      {key("../K.json", bundle("a.zip", digest)),
       "keys.K.scene.file: expected a .json file inside the bundle"},
      {key("K.json", ""), "keys.K.bundles: expected a list of 1 to 64 bundles"},
      {key("K.json", bundle("../a.zip", digest)),
       "keys.K.bundles[0].url: neither an address nor a path inside the content folder"},
      {key("K.json", bundle("a.zip", "ABC")),
       "keys.K.bundles[0].sha256: expected 64 lowercase hexadecimal digits"},
  };
  for (const Case& c : cases) {
    try {
      addressables::ParseCatalogue(c.text);
      // Reached only when the parser accepts the text, which is a failure for all of these cases.
      ADD_FAILURE() << c.text;
    } catch (const DataError& error) {
      EXPECT_EQ(std::string(error.what()), c.error) << c.text;
    }
  }
  // An absolute address is allowed as well as a relative path, and it is kept unchanged.
  const addressables::Catalogue good =
      addressables::ParseCatalogue(key("K.json", bundle("https://cdn.example.org/k.zip", digest)));
  EXPECT_EQ(good.keys.at("K").bundles.at(0).url, "https://cdn.example.org/k.zip");
}

}  // namespace
}  // namespace tales
