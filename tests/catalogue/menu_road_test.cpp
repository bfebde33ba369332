// The demo application on a fresh data folder with its packed books on a loopback server: from
// the loading scene through the menu and a preview into a tale and back, and the same road while
// the server is down until the child retries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "engine/engine.h"
#include "services/system.h"
#include "shell/escape_key.h"
#include "shell/shell_world.h"
#include "shell/tale_menu.h"
#include "sound/sound.h"
#include "support/fault_server.h"
#include "support/hang_guard.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The books as the build packs them beside the application.
fs::path PackedContent() {
  return fs::path(TALES_BINARY).parent_path().parent_path() / "demo-content";
}

constexpr std::int64_t kStart = 1'700'000'000;

class MenuRoadTest : public ::testing::Test {
 protected:
  MenuRoadTest() {
    env.SetDeviceLanguage("ru_RU.UTF-8");
    // The repository's scenes, pointed at this test's server.
    const fs::path source = fs::path(TALES_SOURCE_DIR) / "content";
    fs::copy(source / "scenes", content / "scenes", fs::copy_options::recursive);
    std::string settings = ReadFile(source / "settings.json");
    const std::string key = "\"contentUrl\": \"";
    const auto at = settings.find(key) + key.size();
    settings.replace(at, settings.find('"', at) - at, server.Url("/"));
    WriteFile(content / "settings.json", settings);
    for (const auto& file : fs::recursive_directory_iterator(PackedContent()))
      if (file.is_regular_file())
        server.Set("/" + fs::relative(file.path(), PackedContent()).generic_string(),
                   Answer(ReadFile(file.path())));
  }
  ~MenuRoadTest() override { app.reset(); }

  void Start() {
    app::StartOptions options;
    options.dataDir = data.path();
    options.contentDir = content;
    options.unixClock = std::make_shared<UnixClock>(UnixClock{[this] { return now.load(); }});
    app = std::make_unique<app::Application>(options);
    app->Start();
  }
  Engine& engine() { return app->engine(); }

  // Steps frames until `done` holds; fails the test after a long while.
  void StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + testing::kHangGuard;
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
      engine().Step(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
  }
  void StepUntilShown(const std::string& path) {
    StepUntil([&] { return engine().Find(path) != nullptr; });
  }
  bool Shown(const std::string& path) { return engine().Find(path) != nullptr; }
  // A tap, and the frame after it as a child's next tap would see it.
  void Tap(const std::string& path) {
    GameObject* object = engine().Find(path);
    ASSERT_NE(object, nullptr) << path;
    object->GetComponent<Button>()->OnTap();
    engine().Step(1.0 / 60);
  }
  std::string TextOf(const std::string& path) {
    return engine().Find(path)->GetComponent<Text>()->text;
  }
  std::string Scene() { return engine().ActiveScene().name; }

  std::vector<AnalyticsEvent> Outbox() const {
    std::vector<AnalyticsEvent> events;
    std::istringstream lines(ReadFile(data / "data" / kAnalyticsOutboxName));
    for (std::string line; std::getline(lines, line);)
      events.push_back(DecodeEvent(line).value());
    return events;
  }

  // From the first start to the preview of the first tale, left on page 1 again.
  void OpenThePreview() {
    Start();
    StepUntilShown("PolicyWindow/AcceptButton");
    Tap("PolicyWindow/AcceptButton");
    now += 42;
    Tap("MyBooks/0");
    ASSERT_TRUE(Shown("PreviewWindow/Board/Kolobok/Block1"));
    Tap("PreviewWindow/Next");
    Tap("PreviewWindow/Next");
    EXPECT_TRUE(Shown("PreviewWindow/Board/Kolobok/Block3"));
    Tap("PreviewWindow/Prev");
    Tap("PreviewWindow/Prev");
    EXPECT_TRUE(Shown("PreviewWindow/Board/Kolobok/Block1"));
    EXPECT_FALSE(Shown("PreviewWindow/Board/Kolobok/Block2"));
  }

  ScopedEnv env;
  TempDir data;
  TempDir contentDir;
  fs::path content = contentDir.path();
  FaultServer server;
  std::atomic<std::int64_t> now{kStart};
  std::unique_ptr<app::Application> app;
};

TEST_F(MenuRoadTest, FromTheMenuThroughAPreviewIntoATaleThatPausesAndBackToTheMenu) {
  // The tale's bundle arrives slowly enough to watch the percentage rise, in a thousand pieces
  // whatever the size of its pictures and voices.
  for (const auto& file : fs::directory_iterator(PackedContent() / "addressables"))
    if (file.path().filename().string().starts_with("Tales-Kolobok-")) {
      std::string bundle = ReadFile(file.path());
      const std::size_t piece = bundle.size() / 1000 + 1;
      server.Set("/addressables/" + file.path().filename().string(),
                 Answer(std::move(bundle), Fault::kTrickle, 1ms, piece));
    }
  OpenThePreview();
  Tap("PreviewWindow/Play");

  std::vector<std::string> percentages;
  StepUntil([&] {
    if (Shown("AddressablesManager/Window")) {
      const std::string shown = TextOf("AddressablesManager/Window/Progress");
      if (percentages.empty() || percentages.back() != shown) percentages.push_back(shown);
    }
    return Scene() == "Kolobok";
  });
  ASSERT_GE(percentages.size(), 3u) << ::testing::PrintToString(percentages);
  for (std::size_t i = 1; i < percentages.size(); ++i)
    EXPECT_LE(std::stod(percentages[i - 1]), std::stod(percentages[i]))
        << ::testing::PrintToString(percentages);
  EXPECT_EQ(TextOf("AddressablesManager/Window/Loading"), "Идет загрузка...");
  StepUntil([&] { return !Shown("AddressablesManager/Window"); });

  // The story leafs on; the in-tale menu stops time and sound until it is left.
  StepUntilShown("Pages/1/Hint");
  Tap("Pages/1/Next");
  EXPECT_TRUE(Shown("Pages/2"));
  EXPECT_FALSE(Shown("Pages/1"));
  now += 75;
  Tap("ControlBar/PauseButton");
  EXPECT_TRUE(Shown("ControlBar/TaleMenu/Block"));
  EXPECT_EQ(engine().time().timeScale, 0);
  EXPECT_TRUE(engine().Service<AudioListener>().pause());
  EXPECT_EQ(TextOf("ControlBar/TaleMenu/Block/ToMain/Caption"), "Выйти в меню");
  Tap("ControlBar/TaleMenu/Block/ToMain");
  EXPECT_EQ(engine().time().timeScale, 1);
  EXPECT_FALSE(engine().Service<AudioListener>().pause());
  StepUntil([&] { return Scene() == "MainMenuScene"; });
  engine().Step(1.0 / 60);
  EXPECT_TRUE(Shown("MyBooks/0"));

  const std::int64_t play = kStart + 42, back = play + 75;
  EXPECT_EQ(Outbox(), (std::vector<AnalyticsEvent>{
                          ContentView("Other", "Loading", kStart),
                          SceneTime("Loading", "0", kStart),
                          ContentView("MainMenu", "MainMenuScene", kStart),
                          OpenApp(kStart),
                          SceneTime("MainMenuScene", "42", play),
                          ContentView("Tales", "Kolobok", play),
                          SceneTime("Kolobok", "75", back),
                          ContentView("MainMenu", "MainMenuScene", back),
                          OpenApp(back),
                      }));
}

TEST_F(MenuRoadTest, EscapeAsksOverThePolicyClosesAPreviewAndPausesTheTale) {
  // Over the policy's question, the quit question alone takes taps.
  Start();
  StepUntilShown("PolicyWindow/AcceptButton");
  AnswerEscape(engine());
  engine().Step(1.0 / 60);
  ASSERT_TRUE(Shown("QuitQuestion"));
  EXPECT_EQ(TextOf("QuitQuestion/Question"), "Выйти из игры?");
  Tap("QuitQuestion/Stay");
  EXPECT_FALSE(Shown("QuitQuestion"));

  // A preview goes back to the shelves first; only then is quitting asked.
  Tap("PolicyWindow/AcceptButton");
  Tap("MyBooks/0");
  ASSERT_TRUE(Shown("PreviewWindow/Board/Kolobok/Block1"));
  AnswerEscape(engine());
  engine().Step(1.0 / 60);
  EXPECT_FALSE(Shown("PreviewWindow"));
  EXPECT_FALSE(Shown("QuitQuestion"));
  AnswerEscape(engine());
  engine().Step(1.0 / 60);
  EXPECT_TRUE(Shown("QuitQuestion"));
  AnswerEscape(engine());
  engine().Step(1.0 / 60);

  // In the tale the pause menu opens, and nothing asks to quit.
  Tap("MyBooks/0");
  Tap("PreviewWindow/Play");
  StepUntilShown("Pages/1/Hint");
  AnswerEscape(engine());
  engine().Step(1.0 / 60);
  EXPECT_TRUE(Shown("ControlBar/TaleMenu/Block"));
  EXPECT_EQ(engine().time().timeScale, 0);
  EXPECT_FALSE(Shown("QuitQuestion"));
  AnswerEscape(engine());
  engine().Step(1.0 / 60);
  EXPECT_FALSE(Shown("ControlBar/TaleMenu/Block"));
  EXPECT_EQ(engine().time().timeScale, 1);
  EXPECT_FALSE(engine().quitRequested());
}

TEST_F(MenuRoadTest, WithTheServerDownTheWindowOffersRetryAndRetryOpensTheTaleOnceItIsBack) {
  server.SetDown(true);
  OpenThePreview();
  Tap("PreviewWindow/Play");
  StepUntilShown("AddressablesManager/Window/TryAgain");
  EXPECT_EQ(TextOf("AddressablesManager/Window/Progress"), "Нет подключения.");
  EXPECT_TRUE(Shown("AddressablesManager/Window/Close"));
  EXPECT_EQ(TextOf("AddressablesManager/Window/TryAgain/Caption"), "Попробовать еще раз.");
  EXPECT_EQ(Scene(), "MainMenuScene");

  server.SetDown(false);
  Tap("AddressablesManager/Window/TryAgain");
  StepUntil([&] { return Scene() == "Kolobok"; });
  EXPECT_EQ(engine().Find("TaleMenu")->GetComponent<TaleMenu>()->addressableBook, "Tales-Kolobok");
}

}  // namespace
}  // namespace tales::testing
