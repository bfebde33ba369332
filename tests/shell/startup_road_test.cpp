// The demo content started headless on a fresh data folder, as `make run` does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "services/prefs.h"
#include "services/system.h"
#include "shell/preference_keys.h"
#include "shell_world.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using testing::ContentView;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::OpenApp;
using testing::SceneTime;

constexpr std::int64_t kNow = 1'700'000'000;

class StartupRoadTest : public ::testing::Test {
 protected:
  StartupRoadTest() { env.Set("LC_ALL", "C"); }

  // The output of one run; the script, when given, is played during it.
  std::string Run(const std::string& script = "", int frames = 10) {
    std::vector<std::string> words = {"--headless", "--frames",   std::to_string(frames),
                                      "--dump",     "--data-dir", dir.path().string()};
    if (!script.empty()) {
      testing::WriteFile(dir / "script.txt", script);
      words.insert(words.end(), {"--script", (dir / "script.txt").string()});
    }
    std::ostringstream out, err;
    EXPECT_EQ(app::RunHeadless(words, out, err, clock), 0) << err.str();
    return out.str();
  }

  std::vector<AnalyticsEvent> Outbox() const {
    std::vector<AnalyticsEvent> events;
    std::istringstream lines(testing::ReadFile(dir / "data" / kAnalyticsOutboxName));
    for (std::string line; std::getline(lines, line);)
      events.push_back(DecodeEvent(line).value());
    return events;
  }

  testing::ScopedEnv env;
  testing::TempDir dir;
  std::shared_ptr<UnixClock> clock = std::make_shared<UnixClock>(UnixClock{[] { return kNow; }});
};

TEST_F(StartupRoadTest, AFreshFolderSeesTheLoadingSceneTheMenuAndThePolicyUntilAccepted) {
  const std::string now = std::to_string(kNow);
  const std::string road =
      "Текущая сцена: Loading\n"
      "Текущия путь: Scenes/Loading\n"
      "Текущая сцена старт: " +
      now +
      "\n"
      "analytics attribution af_content_view af_content_type=Other af_content=Loading\n"
      "af_content_view\n"
      "Предыдущая сцена начало: " +
      now + "\nПредыдущая сцена конец: " + now +
      "\n"
      "analytics attribution scene_time sceneName=Loading sceneTime=0\n"
      "scene_time: Loading - 0\n"
      "Текущая сцена: MainMenuScene\n"
      "Текущия путь: Scenes/MainMenu/MainMenuScene\n"
      "Текущая сцена старт: " +
      now +
      "\n"
      "analytics attribution af_content_view af_content_type=MainMenu af_content=MainMenuScene\n"
      "af_content_view\n"
      "analytics product Open App+\n"
      "Старт сцены: 0.06666667\n"
      "scene MainMenuScene (Scenes/MainMenu/MainMenuScene)\n";
  const std::vector<AnalyticsEvent> oneStart = {
      ContentView("Other", "Loading", kNow), SceneTime("Loading", "0", kNow),
      ContentView("MainMenu", "MainMenuScene", kNow), OpenApp(kNow)};

  const std::string first = Run();
  EXPECT_THAT(first, HasSubstr(road));
  EXPECT_THAT(first, HasSubstr("\n  PolicyWindow\n"));
  EXPECT_EQ(Outbox(), oneStart);

  const std::string accepting = Run("wait 5\ntap PolicyWindow/AcceptButton\n");
  EXPECT_THAT(accepting, HasSubstr("\n  PolicyWindow [inactive]\n"));
  EXPECT_EQ(PreferenceStore(dir / "config/prefs.json").GetInt(kAcceptPolicyKey), 1);

  const std::string later = Run();
  EXPECT_THAT(later, HasSubstr(road));
  EXPECT_THAT(later, HasSubstr("\n  PolicyWindow [inactive]\n"));
  EXPECT_THAT(later, Not(HasSubstr("\n  PolicyWindow\n")));
  std::vector<AnalyticsEvent> threeStarts;
  for (int i = 0; i < 3; ++i)
    threeStarts.insert(threeStarts.end(), oneStart.begin(), oneStart.end());
  EXPECT_EQ(Outbox(), threeStarts);
}

// A first start on an English device reads English, the policy window included. The policy
// window offers the language itself, to a tap on its own button, and the choice then stays at
// every later start whatever the device says.
TEST_F(StartupRoadTest, AFirstStartReadsTheDevicesLanguageAndThePolicyWindowOffersTheChoice) {
  env.Unset("LC_ALL");
  env.Unset("LC_MESSAGES");
  env.Set("LANG", "en_US.UTF-8");
  const std::string english = Run();
  EXPECT_THAT(english, HasSubstr("\n  Title  text \"Magic Tales\"\n"));
  EXPECT_THAT(english, HasSubstr("\n  PolicyWindow\n"));
  EXPECT_THAT(english, HasSubstr("    Message  text \"Before you start, please read\nthe privacy "
                                 "policy\nand accept it.\"\n"));
  EXPECT_THAT(english, HasSubstr("      Label  text \"Accept\"\n"));
  EXPECT_THAT(english, HasSubstr("    LangEn  image rounded; button; en chosen\n"));
  EXPECT_EQ(PreferenceStore(dir / "config/prefs.json").GetString("currentLang"), "en");

  // A press on the header's "РУС" lands on the shade under the policy window and changes
  // nothing; one on the policy window's own "РУС", where it is drawn, changes the language.
  const std::string header = Run("wait 5\npress 1108 673 screen\nwait 1\nrelease\nwait 5\n", 20);
  EXPECT_THAT(header, HasSubstr("\n  Title  text \"Magic Tales\"\n"));
  const std::string russian = Run("wait 5\npress 870 547 screen\nwait 1\nrelease\nwait 5\n", 20);
  EXPECT_THAT(russian, HasSubstr("\n  Title  text \"Волшебные сказки\"\n"));
  EXPECT_THAT(russian, HasSubstr("\n  PolicyWindow\n"));
  EXPECT_THAT(russian, HasSubstr("      Label  text \"Принять\"\n"));
  EXPECT_THAT(russian, HasSubstr("    LangRu  image rounded; button; ru chosen\n"));

  const std::string later = Run();
  EXPECT_THAT(later, HasSubstr("\n  Title  text \"Волшебные сказки\"\n"));
}

}  // namespace
}  // namespace tales
