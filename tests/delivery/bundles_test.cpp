/*
 * Tests AssetBundleCache with one bundle, a zip holding a manifest, a scene and a few assets,
 * served by a test server. A request made through the current engine's service is stepped until
 * done; its bundle then gives scenes to the engine and assets by name. The cases follow that
 * bundle through its states: downloaded, shared in memory, released, read again from the cache
 * folder and opened after a restart. Failed requests are told apart by their two flags and must
 * leave the cache folder empty.
 */
#include "delivery/bundles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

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

using testing::Answer;
using testing::ContentSite;
using testing::ContentSiteTest;
using testing::FaultServer;
using ::testing::HasSubstr;
using testing::LabelScene;
using testing::Status;
using testing::TempDir;
using testing::World;
using testing::ZipOf;

// Used without a leading slash for the site and the cache; the server's routes and request counts
// need the slash added in front.
constexpr const char* kLink = "bundles/2022-1/teremok.bundle";

// The manifest maps asset names to a drawn shape, a picture file and a sound file, so the ways of
// describing an asset are covered. The picture and sound are plain text, since the tests compare
// the files' bytes and do not decode them.
const std::map<std::string, std::string> kTeremok = {
    {"bundle.json", R"({"format": 1,
      "scenes": [{"name": "Teremok", "path": "Books/Teremok/Teremok", "file": "Teremok.json"}],
      "assets": {"Sun": {"sprite": {"shape": "circle", "color": "#ffcc00", "size": [2, 2]}},
                 "Roof": {"sprite": {"file": "art/roof.png"}},
                 "Song": {"sound": "music/song.wav"}}})"},
    {"Teremok.json", LabelScene("Teremok", "Теремок")},
    {"art/roof.png", "not really a picture"},
    {"music/song.wav", "not really a sound"}};

// The server and cache folder come from the base fixture; a test calls Start before its first
// request unless it wants an unconfigured cache.
class BundlesTest : public ContentSiteTest {
 protected:
  BundlesTest() {
    site.AddZip(kLink, kTeremok);
    site.Publish(*server);
  }

  AssetBundleCache& Start() {
    BundleCacheSettings settings;
    settings.server.url = url;
    settings.cacheFolder = dataDir.path();
    Services services;
    services.Make<AssetBundleCache>(settings);
    return Restart(std::move(services)).engine.Service<AssetBundleCache>();
  }

  // The service is looked up on each call, so this works after a restart as well. Being done does
  // not mean having a bundle: callers check that, and the error text explains a null one.
  std::shared_ptr<BundleWebRequest> Get(const std::string& link, std::uint32_t version = 20,
                                        std::uint32_t checksum = 0) {
    auto request =
        world->engine.Service<AssetBundleCache>().GetAssetBundle(link, version, checksum);
    EXPECT_TRUE(world->StepUntil([&] { return request->isDone(); }));
    return request;
  }
};

TEST_F(BundlesTest, ABundleIsDownloadedOnceAndServedFromTheCacheAfterARestart) {
  AssetBundleCache& cache = Start();
  EXPECT_TRUE(cache.ready());
  auto request = Get(kLink);
  EXPECT_FALSE(request->isHttpError());
  EXPECT_FALSE(request->isNetworkError());
  ASSERT_NE(request->bundle(), nullptr) << request->error();
  EXPECT_FLOAT_EQ(request->downloadProgress(), 1);
  EXPECT_TRUE(request->bundle()->isStreamedSceneAssetBundle());
  EXPECT_THAT(request->bundle()->GetAllScenePaths(),
              ::testing::ElementsAre("Books/Teremok/Teremok"));
  // Loading the bundle has made its scene known to the engine, so LoadScene can open it by name
  // like any other.
  ASSERT_NE(world->engine.FindSceneEntry("Teremok"), nullptr);
  world->engine.LoadScene("Teremok");
  world->Step();
  EXPECT_NE(world->engine.Find("Teremok"), nullptr);

  // The same address and version, while in memory: no request.
  EXPECT_NE(Get(kLink)->bundle(), nullptr);
  EXPECT_EQ(server->RequestCount(std::string("/") + kLink), 1);

  server.reset();
  // The server is gone and the engine is new, so this bundle can only come from the cache folder.
  Start();
  auto cached = Get(kLink);
  ASSERT_NE(cached->bundle(), nullptr) << cached->error();
  EXPECT_NE(world->engine.FindSceneEntry("Teremok"), nullptr);
  // Another version is downloaded again, which now fails.
  auto other = Get(kLink, 21);
  EXPECT_TRUE(other->isNetworkError());
  EXPECT_EQ(other->bundle(), nullptr);
}

TEST_F(BundlesTest, AssetsLoadByNameAndKindAndOutliveTheBundle) {
  Start();
  auto bundle = Get(kLink)->bundle();
  ASSERT_NE(bundle, nullptr);
  // Loading takes a frame even for a bundle in memory: the request is still open when returned and
  // done after one step.
  auto load = [&](const std::string& name, AssetKind kind) {
    auto request = bundle->LoadAssetAsync(name, kind);
    EXPECT_FALSE(request->isDone());
    world->Step();
    EXPECT_TRUE(request->isDone());
    return request;
  };
  auto sun = load("Sun", AssetKind::Sprite);
  ASSERT_NE(sun->sprite(), nullptr);
  EXPECT_EQ(sun->sprite()->shape, SpriteShape::Circle);
  auto roof = load("Roof", AssetKind::Sprite);
  ASSERT_NE(roof->sprite(), nullptr);
  EXPECT_EQ(testing::ReadFile(roof->sprite()->file), "not really a picture");
  auto song = load("Song", AssetKind::AudioClip);
  ASSERT_NE(song->clip(), nullptr);
  EXPECT_EQ(testing::ReadFile(song->clip()->file), "not really a sound");
  // The kind must match the manifest entry, so asking for a sound as a sprite gives null, just as
  // an unknown name does.
  EXPECT_EQ(load("Song", AssetKind::Sprite)->sprite(), nullptr);
  EXPECT_EQ(load("Moon", AssetKind::Sprite)->sprite(), nullptr);

  bundle->Unload();
  // A load from an unloaded bundle still completes, with a null sprite, so code waiting on it does
  // not hang. The sprite obtained earlier remains usable.
  EXPECT_EQ(load("Sun", AssetKind::Sprite)->sprite(), nullptr);
  EXPECT_EQ(sun->sprite()->shape, SpriteShape::Circle);
  // An unloaded bundle is read again from the cache.
  auto again = Get(kLink);
  ASSERT_NE(again->bundle(), nullptr);
  EXPECT_NE(again->bundle(), bundle);
}

TEST_F(BundlesTest, FailuresSetTheirFlagsAndLeaveNothingInTheCache) {
  std::string good = site.Bytes(kLink);
  std::string badManifest = ZipOf({{"bundle.json", R"({"format": 1, "scenes": [{"name": "X"}]})"}});
  // The checksum covers the zip file's bytes as served, not its unpacked contents. Adding 1 gives
  // a value that is bound to differ.
  auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(good.data()), static_cast<uInt>(good.size())));
  struct Case {
    const char* what;
    testing::Route route;
    std::uint32_t checksum;
    bool http, network;
    const char* error;
  };
  // An HTTP status sets the first flag and a broken transfer the second. A body that arrives whole
  // but is unusable sets neither, so the missing bundle and the error text are the only signs of
  // it.
  const Case cases[] = {
      {"not found", Status(404), 0, true, false, "http error: HTTP 404"},
      {"server error", Status(500), 0, true, false, "http error: HTTP 500"},
      {"cut", Answer(good, testing::Fault::kCutMidBody), 0, false, true, "network error"},
      {"short", Answer(good, testing::Fault::kShortBody), 0, false, true, "network error"},
      {"corrupt zip", Answer(good, testing::Fault::kCorrupt), 0, false, false, "unusable archive"},
      {"wrong checksum", Answer(good), crc + 1, false, false, "unusable archive: checksum"},
      {"no usable manifest", Answer(badManifest), 0, false, false,
       "not a bundle: scenes[0]: expected {\"name\", \"path\", \"file\"}"},
  };
  Start();
  for (const Case& c : cases) {
    server->Set(std::string("/") + kLink, c.route);
    auto request = Get(kLink, 20, c.checksum);
    EXPECT_EQ(request->isHttpError(), c.http) << c.what;
    EXPECT_EQ(request->isNetworkError(), c.network) << c.what;
    EXPECT_EQ(request->bundle(), nullptr) << c.what;
    EXPECT_THAT(request->error(), HasSubstr(c.error)) << c.what;
    // An empty folder also means the next case, which asks for the same link and version, cannot
    // be answered by leftovers of this one. The check throws if the folder itself is missing.
    EXPECT_TRUE(std::filesystem::is_empty(dataDir / "bundles")) << c.what;
  }
  // The same link and version succeed once the answer is good, so the earlier failures are not
  // remembered against it.
  server->Set(std::string("/") + kLink, Answer(good));
  EXPECT_NE(Get(kLink, 20, crc)->bundle(), nullptr);
  // The folder may be absent or empty. Existence is tested first because is_empty throws for a
  // missing path.
  EXPECT_FALSE(std::filesystem::exists(dataDir / "downloads") &&
               !std::filesystem::is_empty(dataDir / "downloads"));

  server.reset();
  // A link that has not been requested before, so that no cached copy can hide the lost
  // connection.
  auto down = Get("bundles/2022-1/kolobok.bundle");
  EXPECT_TRUE(down->isNetworkError());
  EXPECT_THAT(down->error(), HasSubstr("cannot connect"));
}

TEST_F(BundlesTest, RequestsForOneBundleShareItsDownload) {
  server->Set(std::string("/") + kLink,
              Answer(site.Bytes(kLink), testing::Fault::kTrickle, std::chrono::milliseconds(0)));
  AssetBundleCache& cache = Start();
  // The three requests are made before any step, so they are all pending together and must be
  // served by one download.
  auto first = cache.GetAssetBundle(kLink, 20, 0);
  auto dropped = cache.GetAssetBundle(kLink, 20, 0);
  auto second = cache.GetAssetBundle(kLink, 20, 0);
  // Disposing of one request must not cancel the download the other two wait for; the dropped one
  // itself never becomes done.
  dropped->Dispose();
  ASSERT_TRUE(world->StepUntil([&] { return first->isDone() && second->isDone(); }));
  EXPECT_NE(first->bundle(), nullptr);
  EXPECT_NE(second->bundle(), nullptr);
  EXPECT_FALSE(dropped->isDone());
  EXPECT_EQ(server->RequestCount(std::string("/") + kLink), 1);
}

TEST_F(BundlesTest, EachRequestHoldsTheBundleInMemoryUntilItUnloadsItsOwnReference) {
  Start();
  // The sprite's identity serves as a probe: two handles that give the same sprite share one
  // bundle in memory, and a null means the handle has been unloaded.
  auto sun = [&](AssetBundle& bundle) {
    auto load = bundle.LoadAssetAsync("Sun", AssetKind::Sprite);
    world->Step();
    return load->sprite();
  };
  auto first = Get(kLink)->bundle();
  auto second = Get(kLink)->bundle();
  ASSERT_TRUE(first && second);
  // The handles differ although the content behind them is shared, which lets each be unloaded on
  // its own.
  EXPECT_NE(first, second);
  const SpriteRef held = sun(*first);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(sun(*second), held) << "one bundle in memory";

  // Two references are held here. The first call drops to one; if the repeated call dropped
  // another, second would lose its bundle while still using it.
  first->Unload();
  first->Unload();  // lets go of nothing more
  EXPECT_EQ(sun(*first), nullptr);
  EXPECT_EQ(sun(*second), held);
  auto third = Get(kLink)->bundle();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(sun(*third), held) << "the second reference keeps it in memory";

  // Third raised the count to two again, so both have to let go before the bundle leaves memory.
  second->Unload();
  third->Unload();
  auto fresh = Get(kLink)->bundle();
  ASSERT_NE(fresh, nullptr);
  const SpriteRef reread = sun(*fresh);
  ASSERT_NE(reread, nullptr);
  EXPECT_NE(reread, held) << "read again from the cache folder once every reference let go";
  // Reading the bundle again came from disk: the one request is the original download.
  EXPECT_EQ(server->RequestCount(std::string("/") + kLink), 1);
}

TEST_F(BundlesTest, NotReadyUntilConfigured) {
  // A plain world has the service but no settings for it. The request still has to finish, with an
  // error, because Get waits for it to be done.
  world.emplace();
  auto& cache = world->engine.Service<AssetBundleCache>();
  EXPECT_FALSE(cache.ready());
  auto request = Get(kLink);
  EXPECT_EQ(request->error(), "the bundle cache is not set up");
}

}  // namespace
}  // namespace tales
