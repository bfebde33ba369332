// The application started again and again over one data folder, its books coming from a loopback
// server at the settings' address or from a folder it serves itself on a new port each start: a
// book opened once opens without the network whatever the next start's address, a changed book
// is fetched anew, and a kept catalogue that went bad costs no cached book.

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "base/log.h"
#include "content/addressables_manager.h"
#include "content/content_test_world.h"
#include "engine/engine.h"
#include "support/content_site.h"
#include "support/fault_server.h"
#include "support/hang_guard.h"
#include "support/object_path.h"
#include "support/scoped_env.h"
#include "support/silent_host.h"
#include "support/temp_dir.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;

// Where one start of the application takes its books from.
struct Source {
  std::string contentUrl;          // the settings' address
  std::optional<fs::path> served;  // a folder served inside the application instead
};

class CacheAcrossStartsTest : public ::testing::Test {
 protected:
  CacheAcrossStartsTest() {
    env.SetDeviceLanguage("ru_RU.UTF-8");
    WriteFile(content / "scenes" / "Menu.json",
              std::string(R"({"objects": [)") + kManagerObject + "]}");
    site.AddKey("Kolobok", "Kolobok", "Kolobok.json",
                {site.AddZip("addressables/kolobok.zip",
                             {{"Kolobok.json", LabelScene("Kolobok", "Колобок")}})});
    site.Publish(server);
  }

  Source Address() const { return {server.Url("/"), std::nullopt}; }
  // The settings' address then goes unused.
  Source Served() const { return {UnusedLoopbackUrl("/"), site.folder()}; }
  static Source Offline() { return {UnusedLoopbackUrl("/"), std::nullopt}; }

  // A new start over the same data folder; the one before ends first.
  void Start(const Source& source) {
    app.reset();
    log.Clear();
    WriteFile(content / "settings.json",
              R"({"firstScene": "Menu", "contentUrl": ")" + source.contentUrl + R"("})");
    app::StartOptions options;
    options.dataDir = data.path();
    options.contentDir = content;
    options.serveContent = source.served;
    app = std::make_unique<app::Application>(options);
    app->Start();
    app->engine().Step(1.0 / 60);
  }

  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + testing::kHangGuard;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app->engine().Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Asks the manager for the book and waits until it has opened it, or shows its failure; the log
  // then holds what this request wrote.
  ::testing::AssertionResult Opens(const std::string& key) {
    log.Clear();
    ObjectAt(app->engine(), "AddressablesManager")
        .GetComponent<AddressablesManager>()
        ->LoadSceneByName(key);
    const std::string opened = key + " successfully loaded.";
    const bool ended = StepUntil(
        [&] { return log.Contains(opened) || Shows("AddressablesManager/Window/TryAgain"); });
    if (!ended || !log.Contains(opened))
      return ::testing::AssertionFailure() << ::testing::PrintToString(log.lines());
    app->engine().Step(1.0 / 60);
    return ::testing::AssertionSuccess();
  }

  std::string TextOf(const std::string& path) {
    return ObjectAt(app->engine(), path).GetComponent<Text>()->text;
  }
  bool Shows(const std::string& path) { return ActiveAt(app->engine(), path); }

  // The files under the cache holding exactly these bytes.
  std::vector<fs::path> CachedFilesHolding(const std::string& bytes) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(data / "cache"))
      if (entry.is_regular_file() && ReadFile(entry.path()) == bytes) found.push_back(entry.path());
    return found;
  }

  ScopedEnv env;
  TempDir siteDir, data, contentDir;
  fs::path content = contentDir.path();
  ContentSite site{siteDir.path()};
  FaultServer server;
  LogCapture log;
  std::unique_ptr<app::Application> app;
};

TEST_F(CacheAcrossStartsTest, ABookOpenedOnceOpensOfflineWhateverAddressTheNextStartUses) {
  struct Case {
    const char* name;
    bool firstServed;  // else from the server at the settings' address
    bool nextServed;   // the same folder on a new port, without its books by then
  };
  const Case cases[] = {
      {"an address, then another", false, false},
      {"a served folder, then an address", true, false},
      {"a served folder, then the same folder on a new port", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.reset();
    fs::remove_all(data / "cache");
    // The folder holds its book again.
    site.AddKey("Kolobok", "Kolobok", "Kolobok.json",
                {site.AddZip("addressables/kolobok.zip",
                             {{"Kolobok.json", LabelScene("Kolobok", "Колобок")}})});
    Start(c.firstServed ? Served() : Address());
    ASSERT_TRUE(Opens("Kolobok"));

    // Nothing answers any more: the server is gone, the served folder holds no books.
    fs::remove(site.folder() / "catalog.json");
    fs::remove_all(site.folder() / "addressables");
    server.SetDown(true);
    Start(c.nextServed ? Served() : Offline());
    ASSERT_TRUE(Opens("Kolobok"));
    EXPECT_TRUE(log.Contains("Addressable Size: 0"));
    EXPECT_EQ(TextOf("Kolobok"), "Колобок");
    EXPECT_FALSE(Shows("AddressablesManager/Window"));
    server.SetDown(false);
  }
}

// The content host is there and never answers: the book on the device opens while the request
// for the catalogue still hangs, and a book that is not there waits for that request alone.
TEST_F(CacheAcrossStartsTest, ABookOnTheDeviceOpensWhileTheHostHoldsTheCatalogueRequest) {
  site.AddKey("Teremok", "Teremok", "Teremok.json",
              {site.AddZip("addressables/teremok.zip",
                           {{"Teremok.json", LabelScene("Teremok", "Теремок")}})});
  site.Publish(server);
  Start(Address());
  ASSERT_TRUE(Opens("Kolobok"));

  const int port = server.port();
  server.SetDown(true);
  SilentHost silent(port);
  Start(Address());
  ASSERT_TRUE(Opens("Kolobok"));
  EXPECT_EQ(TextOf("Kolobok"), "Колобок");
  ASSERT_TRUE(StepUntil([&] { return silent.accepted() == 1; }));
  EXPECT_FALSE(app->engine().Service<Addressables>().catalogueFetched());
  EXPECT_FALSE(std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& line) {
    return line.starts_with("Content catalogue not fetched");
  }));

  // Twice more, and once for a book that must be downloaded: one request still.
  ASSERT_TRUE(Opens("Kolobok"));
  ObjectAt(app->engine(), "AddressablesManager")
      .GetComponent<AddressablesManager>()
      ->LoadSceneByName("Teremok");
  app->engine().Step(1.0 / 60);
  ASSERT_TRUE(Opens("Kolobok"));
  EXPECT_EQ(silent.accepted(), 1);
  EXPECT_FALSE(log.Contains("Teremok successfully loaded."));
}

TEST_F(CacheAcrossStartsTest, AChangedBookIsFetchedAnewOnceTheServerIsBack) {
  Start(Served());
  ASSERT_TRUE(Opens("Kolobok"));
  Start(Offline());
  ASSERT_TRUE(Opens("Kolobok"));
  EXPECT_EQ(TextOf("Kolobok"), "Колобок");

  const net::RemoteFile changed = site.AddZip(
      "addressables/kolobok-2.zip", {{"Kolobok.json", LabelScene("Kolobok", "Колобок и лиса")}});
  site.AddKey("Kolobok", "Kolobok", "Kolobok.json", {changed});
  Start(Served());
  // The book on the device opens at once, as the kept catalogue lists it; the catalogue fetched
  // beside it brings the new edition at the next tap.
  ASSERT_TRUE(Opens("Kolobok"));
  EXPECT_EQ(TextOf("Kolobok"), "Колобок");
  ASSERT_TRUE(StepUntil([&] { return app->engine().Service<Addressables>().catalogueFetched(); }));
  ASSERT_TRUE(Opens("Kolobok"));
  EXPECT_TRUE(log.Contains("Addressable Size: " + std::to_string(changed.size)));
  EXPECT_EQ(TextOf("Kolobok"), "Колобок и лиса");

  // The catalogue kept now is the new one.
  Start(Offline());
  ASSERT_TRUE(Opens("Kolobok"));
  EXPECT_TRUE(log.Contains("Addressable Size: 0"));
  EXPECT_EQ(TextOf("Kolobok"), "Колобок и лиса");
}

TEST_F(CacheAcrossStartsTest, ACorruptKeptCatalogueIsSetAsideAndCostsNoCachedBook) {
  Start(Address());
  ASSERT_TRUE(Opens("Kolobok"));
  const std::vector<fs::path> kept = CachedFilesHolding(site.Bytes("catalog.json"));
  ASSERT_EQ(kept.size(), 1u);
  const std::string cut = site.Bytes("catalog.json").substr(0, 40);
  WriteFile(kept[0], cut);

  server.SetDown(true);
  Start(Address());
  ObjectAt(app->engine(), "AddressablesManager")
      .GetComponent<AddressablesManager>()
      ->LoadSceneByName("Kolobok");
  ASSERT_TRUE(StepUntil([&] { return Shows("AddressablesManager/Window/TryAgain"); }));
  EXPECT_TRUE(Shows("AddressablesManager/Window"));
  EXPECT_EQ(TextOf("AddressablesManager/Window/Progress"), "Нет подключения.");
  EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const std::string& line) {
    return line.starts_with("Addressable Size: unknown (");
  }));
  EXPECT_FALSE(fs::exists(kept[0]));
  const std::vector<fs::path> aside = CachedFilesHolding(cut);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].parent_path(), kept[0].parent_path());
  EXPECT_TRUE(log.Contains("Kept content catalogue " + kept[0].string() +
                           " is unusable (not valid JSON); set aside as " + aside[0].string()))
      << ::testing::PrintToString(log.lines());

  server.SetDown(false);
  ObjectAt(app->engine(), "AddressablesManager/Window/TryAgain").GetComponent<Button>()->OnTap();
  ASSERT_TRUE(StepUntil([&] { return log.Contains("Kolobok successfully loaded."); }));
  EXPECT_TRUE(log.Contains("Addressable Size: 0"));
  EXPECT_EQ(server.RequestCount("/addressables/kolobok.zip"), 1);
}

}  // namespace
}  // namespace tales::testing
