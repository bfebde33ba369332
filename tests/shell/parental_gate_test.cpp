/*
 * Drives the gate in front of an outside link, from the tap on the policy link through the
 * three-digit task to the opened address. The tests read the task from the gate's own text and tap
 * its keys, as a person would. The outcome shows in one of two ways: a small program records the
 * address in a file, or, with no program to run, the address window appears. One of the two has to
 * be set up before the last digit is tapped. Preferences, settings and the random source live in
 * the fixture's world and last through all the scene loads of a test.
 */
#include "shell/parental_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/random.h"
#include "services/prefs.h"
#include "services/settings.h"
#include "services/system.h"
#include "shell/preference_keys.h"
#include "shell_world.h"
#include "support/hang_guard.h"
#include "support/scoped_env.h"
#include "support/screen_tap.h"

namespace tales {
namespace {

// The policy window as the main menu has it: under a shade, the link and the accept button.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "StartUp", "components": [{"type": "InitialIntroScript", "policyWindow": "Policy"}]},
  {"name": "Policy", "active": false, "children": [
    {"name": "Shade", "components": [
      {"type": "Image", "size": [17.8, 10], "sortingOrder": 200}, {"type": "Button"}]},
    {"name": "Link", "position": [0, 0.6], "components": [
      {"type": "Text", "size": [7, 0.8], "sortingOrder": 202},
      {"type": "Button", "onClick": [{"target": "StartUp", "method": "GoToPolicyLink"}]}]},
    {"name": "Accept", "position": [0, -2.5], "components": [
      {"type": "Image", "size": [4, 1.2], "sortingOrder": 202},
      {"type": "Button", "onClick": [{"target": "StartUp", "method": "ApprovePolicy"}]}]}]}]})";

// The query part holds characters that mean something to a shell, so comparing the whole text also
// shows that the address arrives unchanged.
constexpr const char* kPolicyUrl = "https://example.org/tales/privacy?lang=ru";

// How an adult reads the task: the digit of each word.
const std::map<std::string, int> kDigitOfWord = {
    {"один", 1}, {"два", 2},    {"три", 3},    {"четыре", 4}, {"пять", 5},  {"шесть", 6},
    {"семь", 7}, {"восемь", 8}, {"девять", 9}, {"one", 1},    {"two", 2},   {"three", 3},
    {"four", 4}, {"five", 5},   {"six", 6},    {"seven", 7},  {"eight", 8}, {"nine", 9}};

class ParentalGateTest : public ::testing::Test {
 protected:
  // WithPolicyUrl is static because it runs before the world exists. The address is thus among the
  // services from the world's construction on.
  ParentalGateTest() : world(WithPolicyUrl()) {}

  static Services WithPolicyUrl() {
    Services services;
    services.Add(
        std::make_shared<Settings>(nlohmann::json::object_t{{"privacyPolicyUrl", kPolicyUrl}}));
    return services;
  }

  // The menu on a fresh installation, so the policy window shows.
  void Open(const std::optional<std::string>& lang = std::nullopt) {
    // The language is stored before the scene loads, so whatever reads it from then on finds it
    // set.
    if (lang) world.prefs->SetString("currentLang", *lang);
    world.LoadScene("MainMenuScene", kMenu);
    world.Step();
  }

  // The browser is a program that writes down the address it was given.
  void RecordOpens() {
    const auto opener = world.dir / "opener";
    // The address goes to a ".part" file that is then renamed, so the record appears only when
    // complete and Opened can wait for its mere existence.
    testing::WriteFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() +
                                   ".part'\nmv '" + record.string() + ".part' '" + record.string() +
                                   "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    env.Set(kUrlOpenerVariable, opener.string());
  }
  // No browser at all: an attempt to open shows the address at once.
  void NoBrowser() { env.Set(kUrlOpenerVariable, (world.dir / "no-such-browser").string()); }

  std::string Opened() {
    // The program runs on its own, so the record may come a moment after the tap. If the time runs
    // out, the result is an empty string, which fails the comparison with the address instead of
    // hanging the test.
    for (auto giveUp = std::chrono::steady_clock::now() + testing::kHangGuard;
         !std::filesystem::exists(record) && std::chrono::steady_clock::now() < giveUp;)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(record) ? testing::ReadFile(record) : "";
  }

  bool Shown(const std::string& path) { return world.engine.Find(path) != nullptr; }
  std::string TextOf(const std::string& path) {
    return world.engine.Find(path)->GetComponent<Text>()->text;
  }
  void Tap(const std::string& path) { testing::TapWhere(world.engine, path); }

  // The digits the gate asks for, read from its words.
  std::vector<int> Task() {
    std::vector<int> digits;
    // A text such as "two, five, one" becomes 2, 5, 1: getline stops at each comma, and std::ws
    // skips the space that follows it.
    std::istringstream words(TextOf("ParentalGate/Words"));
    for (std::string word; std::getline(words >> std::ws, word, ',');) {
      // The expectation names an unknown word before at() throws for it, so the failure shows
      // which word it was.
      EXPECT_TRUE(kDigitOfWord.contains(word)) << word;
      digits.push_back(kDigitOfWord.at(word));
    }
    return digits;
  }
  // Each key is an object named after its digit, which makes the digit the last part of the path.
  void TapDigits(const std::vector<int>& digits) {
    for (int digit : digits)
      Tap("ParentalGate/Keys/" + std::to_string(digit));
  }
  // A digit the task does not start with.
  int WrongDigit() { return Task().front() == 1 ? 2 : 1; }

  // Members are destroyed in reverse order, so declaring the environment first keeps it in place
  // until the world is gone.
  testing::ScopedEnv env;
  testing::ShellWorld world;
  // Initialised from world.dir, so it has to stay below the world.
  std::filesystem::path record = world.dir / "opened";
};

TEST_F(ParentalGateTest, TheRightDigitsInOrderOpenThePageInEitherLanguage) {
  struct Case {
    std::optional<std::string> lang;
    std::string title;
    std::string words;  // a word the task is written in
  };
  const Case cases[] = {{std::nullopt, "Для взрослых",
                         "один два три четыре пять шесть семь "
                         "восемь девять"},
                        {"en", "For grown-ups", "one two three four five six seven eight nine"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The cases share one world and one record path. A record left by the first case would satisfy
    // the wait at once in the second.
    std::filesystem::remove(record);
    RecordOpens();
    Open(c.lang);
    Tap("Policy/Link");
    ASSERT_TRUE(Shown("ParentalGate")) << "the link asks for the gate first";
    EXPECT_EQ(TextOf("ParentalGate/Title"), c.title);
    const std::vector<int> task = Task();
    ASSERT_EQ(task.size(), 3u);
    // A set drops duplicates, so a size of 3 means that the three digits all differ.
    EXPECT_EQ(std::set<int>(task.begin(), task.end()).size(), 3u);
    std::istringstream words(TextOf("ParentalGate/Words"));
    for (std::string word; std::getline(words >> std::ws, word, ',');)
      EXPECT_NE(c.words.find(word), std::string::npos) << word;

    // Two right digits are not enough: the gate stays open and nothing has been started yet.
    TapDigits({task[0], task[1]});
    EXPECT_TRUE(Shown("ParentalGate"));
    EXPECT_FALSE(std::filesystem::exists(record));
    TapDigits({task[2]});
    EXPECT_FALSE(Shown("ParentalGate"));
    EXPECT_EQ(Opened(), kPolicyUrl);
    EXPECT_TRUE(Shown("Policy")) << "the policy is still to be accepted";
  }
}

TEST_F(ParentalGateTest, AWrongTapStartsOverWithANewTaskAndOpensNothing) {
  // With no browser an opened address would show as a window at once, so the missing window below
  // proves that nothing was opened, with no waiting.
  NoBrowser();
  Open();
  Tap("Policy/Link");
  const std::vector<int> first = Task();
  // The first digit is right and the second wrong. For the task 1, 5, 9 the taps are 1 and 1; for
  // 3, 1, 2 they are 3 and 2. A digit that belongs elsewhere in the task is still wrong in this
  // place.
  TapDigits({first[0], first[1] == 1 ? 2 : 1});
  EXPECT_TRUE(Shown("ParentalGate"));
  EXPECT_FALSE(Shown("AddressWindow")) << "nothing was opened";
  EXPECT_NE(Task(), first);
  EXPECT_EQ(TextOf("ParentalGate/Hint"), "Не та цифра. Вот новое задание.");

  // The digits of the old task no longer count: only the new one's do.
  TapDigits(Task());
  EXPECT_FALSE(Shown("ParentalGate"));
  EXPECT_TRUE(Shown("AddressWindow"));
}

TEST_F(ParentalGateTest, NoTwoTasksInARowAreTheSame) {
  // Drawn from the engine's random source: its seed repeats them.
  Random& random = world.engine.Service<Random>();
  random.InitState(11);
  const ParentalGate::Task seeded = DrawGateTask(random, {});
  // Seeding again with the same number gives the same task only as long as the draw takes its
  // randomness from this source alone.
  random.InitState(11);
  EXPECT_EQ(DrawGateTask(random, {}), seeded);

  // The fixed seed makes the sequence of tasks, and so the count of different ones below,
  // repeatable.
  random.InitState(7);
  NoBrowser();
  Open("en");
  Tap("Policy/Link");
  std::vector<int> before = Task();
  std::set<std::vector<int>> seen = {before};
  for (int i = 0; i < 150; ++i) {
    // The wrong digit is worked out anew from the task now showing, so one tap misses its first
    // digit and brings up the next task.
    Tap("ParentalGate/Keys/" + std::to_string(WrongDigit()));
    const std::vector<int> task = Task();
    // Only neighbours must differ; an older task may come back, which is why the set below can be
    // smaller than the number of draws.
    ASSERT_NE(task, before) << "after " << i + 1 << " wrong taps";
    before = task;
    seen.insert(task);
  }
  // Three different digits from 1 to 9 give 9 * 8 * 7 = 504 possible tasks. Some of the 151 seen
  // here may repeat, and the bound of 100 leaves room for that.
  EXPECT_GT(seen.size(), 100u) << "the tasks are drawn, not taken from a short list";

  // Nor when the gate closes and opens again.
  for (int i = 0; i < 20; ++i) {
    // The task before closing is compared with the first one after reopening, so the last task has
    // to be remembered beyond the life of one gate.
    Tap("ParentalGate/Close");
    Tap("Policy/Link");
    const std::vector<int> task = Task();
    ASSERT_NE(task, before);
    before = task;
  }
}

TEST_F(ParentalGateTest, TheCloseButtonGivesUpAndTheShadeTakesEveryTapBeneath) {
  NoBrowser();
  Open();
  Tap("Policy/Link");
  Tap("Policy/Accept");  // under the gate's shade
  EXPECT_TRUE(Shown("ParentalGate"));
  EXPECT_FALSE(world.prefs->HasKey(kAcceptPolicyKey));
  Tap("Policy/Link");
  int gates = 0;
  // Find would return a single object even if two gates were open, so the active objects are
  // walked and counted.
  world.engine.VisitActive([&](GameObject& object) {
    gates += object.GetComponent<ParentalGate>() != nullptr;
    return true;
  });
  EXPECT_EQ(gates, 1) << "one dialog at a time";

  Tap("ParentalGate/Close");
  world.Step();
  EXPECT_FALSE(Shown("ParentalGate"));
  EXPECT_FALSE(Shown("AddressWindow"));
  // The same tap that did nothing under the shade now accepts the policy, which shows that the
  // shade was what stopped it.
  Tap("Policy/Accept");
  EXPECT_EQ(world.prefs->GetInt(kAcceptPolicyKey), 1);
}

TEST_F(ParentalGateTest, WithTheSettingOffTheLinkOpensAtOnce) {
  // Replaces the settings inside the running engine. The fixture's settings leave "parentalGate"
  // out and the gate shows there, so it is on unless switched off, as here. The address is given
  // again because the whole object is replaced.
  world.engine.Service<Settings>() =
      Settings(nlohmann::json::object_t{{"privacyPolicyUrl", kPolicyUrl}, {"parentalGate", false}});
  RecordOpens();
  Open();
  Tap("Policy/Link");
  EXPECT_FALSE(Shown("ParentalGate"));
  EXPECT_EQ(Opened(), kPolicyUrl);
}

TEST_F(ParentalGateTest, WithoutABrowserTheAddressShowsUntilClosedInEitherLanguage) {
  struct Case {
    std::optional<std::string> lang;
    std::string title;
    std::string button;
  };
  const Case cases[] = {{"ru", "Откройте этот адрес в браузере:", "Понятно"},
                        {"en", "Open this address in a browser:", "Got it"}};
  // Both cases run in one world, so the policy must stay unaccepted in the first for its window to
  // show again in the second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    NoBrowser();
    Open(c.lang);
    Tap("Policy/Link");
    // The gate comes first here too; the address window appears only after its task is solved.
    TapDigits(Task());
    ASSERT_TRUE(Shown("AddressWindow"));
    EXPECT_EQ(TextOf("AddressWindow/Title"), c.title);
    EXPECT_EQ(TextOf("AddressWindow/Address"), kPolicyUrl);
    EXPECT_EQ(TextOf("AddressWindow/Ok/Caption"), c.button);
    Tap("Policy/Accept");  // under its shade
    EXPECT_FALSE(world.prefs->HasKey(kAcceptPolicyKey));
    Tap("AddressWindow/Ok");
    EXPECT_FALSE(Shown("AddressWindow"));
    EXPECT_TRUE(Shown("Policy"));
  }
}

}  // namespace
}  // namespace tales
