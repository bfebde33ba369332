// Each way a content server can fail, met by both ways of opening a book: the failure state the
// window gives, nothing lost from the cache, and a retry that opens the book once the server is
// healthy again.

#include <gtest/gtest.h>

#include <functional>

#include "content/content_test_world.h"
#include "content/load_scene_script.h"
#include "delivery/addressables.h"
#include "delivery/bundles.h"
#include "engine/engine.h"
#include "support/hostile_zip.h"
#include "ui/pointer.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using namespace std::chrono_literals;

// The manager's window ends this text with a full stop, so its tests spell it out instead of using
// the constant.
constexpr const char* kNoConnection = "Нет подключения";
constexpr const char* kLoadError = "Ошибка загрузки";

// One way to break the server, with the text only the bundle loader's test needs: the manager's
// test expects the same message for every case.
struct FaultCase {
  const char* name;
  // Breaks the answers for `path`, whose healthy bytes are `bytes`.
  std::function<void(FaultServer& server, const std::string& path, const std::string& bytes)>
      inflict;
  const char* loaderText;  // what the bundle loader shows
};

// The loader's text tells two kinds of failure apart. Where the whole file does not arrive (no
// server, an error status, a body cut, short or too slow) it reports the connection; where a full
// answer arrives but its bytes are unusable it reports a loading error. "server down" ignores the
// path and so hits every file.
const FaultCase kFaults[] = {
    {"server down", [](FaultServer& s, auto&, auto&) { s.SetDown(true); }, kNoConnection},
    {"404", [](FaultServer& s, auto& path, auto&) { s.Set(path, Status(404)); }, kNoConnection},
    {"500", [](FaultServer& s, auto& path, auto&) { s.Set(path, Status(500)); }, kNoConnection},
    {"cut mid-body",
     [](FaultServer& s, auto& path, auto& bytes) {
       s.Set(path, Answer(bytes, Fault::kCutMidBody));
     },
     kNoConnection},
    {"shorter than announced",
     [](FaultServer& s, auto& path, auto& bytes) { s.Set(path, Answer(bytes, Fault::kShortBody)); },
     kNoConnection},
    {"corrupt zip",
     [](FaultServer& s, auto& path, auto&) { s.Set(path, Answer("PK\3\4 not an archive at all")); },
     kLoadError},
    {"digest mismatch",
     [](FaultServer& s, auto& path, auto& bytes) { s.Set(path, Answer(bytes, Fault::kCorrupt)); },
     kLoadError},
    {"very slow",
     [](FaultServer& s, auto& path, auto& bytes) {
       // The 2 s here is well above the fixture's readTimeout of 300 ms, so this case ends as a
       // lost connection.
       s.Set(path, Answer(bytes, Fault::kTrickle, 2s));
     },
     kNoConnection},
};

class DeliveryFaultsTest : public ContentTest {
 protected:
  DeliveryFaultsTest() {
    // A server that stops sending for this long is given up on.
    readTimeout = 300ms;
    site.AddKey("Kolobok", "Kolobok", "Kolobok.json",
                {site.AddZip("addressables/kolobok.zip",
                             {{"Kolobok.json", LabelScene("Kolobok", "Колобок")}})});
    site.AddKey("Teremok", "Teremok", "Teremok.json",
                {site.AddZip("addressables/teremok.zip",
                             {{"Teremok.json", LabelScene("Teremok", "Теремок")}})});
    // These archives get no catalogue key, because the bundle loader asks for them by path.
    site.AddZip("bundles/2022-1/repka.zip", SceneBundle("Repka", "Репка"));
    site.AddZip("bundles/2022-1/kurochka.zip", SceneBundle("Kurochka", "Курочка"));
    site.Publish(*server);
  }

  // Undoes both kinds of fault: the server answers again, and publishing the site puts the healthy
  // files back over the answers a case set for single paths.
  void Heal() {
    server->SetDown(false);
    site.Publish(*server);
  }

  // A healthy server and an empty cache, in a fresh engine.
  void FreshStart() {
    // The world goes first, so no service is running while its cache folder is deleted. The log is
    // cleared because a "Kolobok successfully loaded." from the previous case would end the next
    // wait at once. Heal comes before Start so that the new services meet a working server.
    world.reset();
    std::filesystem::remove_all(dataDir / "cache");
    log.Clear();
    Heal();
    Start();
  }

  std::string Text(const std::string& path) {
    // This method hides the component type of the same name, hence the qualified tales::Text.
    return Object(path).GetComponent<tales::Text>()->text;
  }
};

constexpr const char* kLoader = R"(
  {"name": "Loader",
   "components": [{"type": "LoadSceneScript", "loadScreen": "Loader/Screen",
                   "tryAgain": "Loader/Screen/TryAgain", "progress": "Loader/Screen/Progress"}],
   "children": [{"name": "Screen", "active": false, "children": [
     {"name": "Progress", "components": [{"type": "Text"}]},
     {"name": "TryAgain", "active": false, "components": [
       {"type": "Button", "onClick": [{"target": "Loader", "method": "LoadAgain"}]}]}]}]})";

TEST_F(DeliveryFaultsTest, TheManagerShowsNoConnectionKeepsTheCacheAndARetryOpensTheBook) {
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    FreshStart();
    OpenMenu();
    AddressablesManager& manager = Manager();
    manager.LoadSceneByName("Kolobok");
    ASSERT_TRUE(StepUntilLogged("Kolobok successfully loaded."));

    fault.inflict(*server, "/addressables/teremok.zip", site.Bytes("addressables/teremok.zip"));
    manager.LoadSceneByName("Teremok");
    ASSERT_TRUE(world->StepUntil([&] { return Active("AddressablesManager/Window/TryAgain"); }));
    EXPECT_TRUE(Active("AddressablesManager/Window"));
    EXPECT_TRUE(Active("AddressablesManager/Window/Close"));
    EXPECT_EQ(Text("AddressablesManager/Window/Progress"), "Нет подключения.");
    EXPECT_EQ(manager.targetProgress, 0);
    // The failed load leaves the book opened before it in place.
    EXPECT_NE(world->engine.Find("Kolobok"), nullptr);

    // A size of 0 means nothing of Kolobok is left to download. It is asked before Heal, while the
    // fault still holds.
    auto cached = AddressableContent().GetDownloadSize("Kolobok");
    ASSERT_TRUE(world->StepUntil([&] { return cached->isDone(); }));
    EXPECT_EQ(cached->result(), 0);

    Heal();
    TapObject(Object("AddressablesManager/Window/TryAgain"));
    // No step runs between the tap and this check, so the tap itself must hide the button.
    EXPECT_FALSE(Active("AddressablesManager/Window/TryAgain"));
    ASSERT_TRUE(StepUntilLogged("Teremok successfully loaded."));
    world->Step();
    EXPECT_NE(world->engine.Find("Teremok"), nullptr);
    EXPECT_FALSE(Active("AddressablesManager/Window"));
  }
}

TEST_F(DeliveryFaultsTest, TheBundleLoaderShowsItsErrorKeepsTheCacheAndARetryOpensTheBook) {
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    FreshStart();
    auto kept = BundleCache().GetAssetBundle("bundles/2022-1/kurochka.zip", 20, 0);
    ASSERT_TRUE(world->StepUntil([&] { return kept->isDone(); }));
    ASSERT_NE(kept->bundle(), nullptr);
    kept->Dispose();
    // One server runs through all the cases while the cache is emptied for each, so the count is
    // noted here and compared later instead of being expected to be 1.
    int fetched = server->RequestCount("/bundles/2022-1/kurochka.zip");

    OpenMenu(kLoader);
    fault.inflict(*server, "/bundles/2022-1/repka.zip", site.Bytes("bundles/2022-1/repka.zip"));
    auto& loader = *Object("Loader").GetComponent<LoadSceneScript>();
    // The path asked for says 2021, yet the fault sits on the file under 2022-1: that is the one
    // the loader ends up requesting, as the log line checked in the last test shows.
    loader.LoadFullScene("Repka", "bundles/2021/repka.zip");
    ASSERT_TRUE(world->StepUntil([&] { return Active("Loader/Screen/TryAgain"); }));
    EXPECT_TRUE(Active("Loader/Screen"));
    EXPECT_EQ(Text("Loader/Screen/Progress"), fault.loaderText);
    EXPECT_FALSE(loader.IsLoaded());

    auto again = BundleCache().GetAssetBundle("bundles/2022-1/kurochka.zip", 20, 0);
    ASSERT_TRUE(world->StepUntil([&] { return again->isDone(); }));
    EXPECT_NE(again->bundle(), nullptr);
    EXPECT_EQ(server->RequestCount("/bundles/2022-1/kurochka.zip"), fetched);
    again->Dispose();

    Heal();
    TapObject(Object("Loader/Screen/TryAgain"));
    EXPECT_FALSE(Active("Loader/Screen/TryAgain"));
    ASSERT_TRUE(world->StepUntil([&] { return world->engine.Find("Repka") != nullptr; }));
    // The menu's scene gives way to the book's, and the loader goes with it, so `loader` must not
    // be used from here on.
    EXPECT_EQ(world->engine.Find("Loader"), nullptr);
  }
}

TEST_F(DeliveryFaultsTest, AnArchiveThatWouldFillTheDiskFailsBothWaysAndLosesNothing) {
  for (const HostileArchive& hostile : HostileArchives(SceneBundle("Bomb", "Бомба"))) {
    SCOPED_TRACE(hostile.name);
    // As the catalogue and the server declare it: only what it unpacks to is wrong.
    site.AddKey("Bomb", "Bomb", "Bomb.json",
                {site.AddFile("addressables/bomb.zip", hostile.bytes)});
    // Both files have to be added before FreshStart, since its Heal is what publishes them.
    site.AddFile("bundles/2022-1/bomb.zip", hostile.bytes);
    FreshStart();
    auto kolobok = AddressableContent().DownloadDependencies("Kolobok");
    auto kurochka = BundleCache().GetAssetBundle("bundles/2022-1/kurochka.zip", 20, 0);
    ASSERT_TRUE(world->StepUntil([&] { return kolobok->isDone() && kurochka->isDone(); }));
    ASSERT_EQ(kolobok->status(), OperationStatus::Succeeded) << kolobok->error();
    ASSERT_NE(kurochka->bundle(), nullptr);
    kurochka->Dispose();
    // Taken once both downloads are done, so it holds one good book from each service. The
    // comparison at the end covers names and bytes: a lost file, a changed one or a leftover from
    // the failed attempts would each show.
    const auto stored = Stored();

    OpenMenu(kLoader);
    Manager().LoadSceneByName("Bomb");
    ASSERT_TRUE(world->StepUntil([&] { return Active("AddressablesManager/Window/TryAgain"); }));
    EXPECT_TRUE(Active("AddressablesManager/Window"));
    EXPECT_EQ(Text("AddressablesManager/Window/Progress"), "Нет подключения.");
    EXPECT_TRUE(LoggedWith("Content download failed: ", hostile.reason));

    auto& loader = *Object("Loader").GetComponent<LoadSceneScript>();
    loader.LoadFullScene("Bomb", "bundles/2021/bomb.zip");
    ASSERT_TRUE(world->StepUntil([&] { return Active("Loader/Screen/TryAgain"); }));
    // The same archive gives a loading error here but a missing connection in the manager's
    // window; there only the log carries the real reason.
    EXPECT_EQ(Text("Loader/Screen/Progress"), kLoadError);
    EXPECT_TRUE(LoggedWith("Bundle bundles/2022-1/bomb.zip not loaded: unusable archive: ",
                           hostile.reason));

    EXPECT_EQ(world->engine.Find("Bomb"), nullptr);
    EXPECT_EQ(Stored(), stored);
  }
}

}  // namespace
}  // namespace tales::testing
