/*
 * Drives the addressable scene manager against a test server, from the request for a key to the
 * opened or unloaded scene. The fixture publishes two keys, each with its own zip; a test then
 * starts the world, opens the menu and asks the manager for a key, stepping until a log line or a
 * window state appears. The order of the work is judged by the log, and what the user sees by the
 * active window parts, the bar and its text. Start and OpenMenu have to come before the manager or
 * its window is used.
 */
#include "content/addressables_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "content/content_test_world.h"
#include "content/percent.h"
#include "delivery/addressables.h"
#include "engine/engine.h"
#include "support/scoped_env.h"
#include "ui/screen_log.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;

// These paths lead into the manager's own object, which stays when a scene replaces the menu, so
// they hold before and after a tale opens.
constexpr const char* kWindow = "AddressablesManager/Window";
constexpr const char* kTryAgain = "AddressablesManager/Window/TryAgain";
constexpr const char* kClose = "AddressablesManager/Window/Close";
constexpr const char* kLoading = "AddressablesManager/Window/Loading";
constexpr const char* kBar = "AddressablesManager/Window/Bar";
constexpr const char* kNoRoom = "AddressablesManager/Window/NoRoom";

// Two keys let one request overtake another. The first zip's description is kept because its size
// is expected in the log. Publish comes last, when both keys are part of the site.
class ManagerTest : public ContentTest {
 protected:
  ManagerTest() {
    kolobok = site.AddZip("addressables/kolobok.zip",
                          {{"Kolobok.json", LabelScene("Kolobok", "Колобок")}});
    site.AddKey("Kolobok", "Kolobok", "Kolobok.json", {kolobok});
    site.AddKey("Teremok", "Teremok", "Teremok.json",
                {site.AddZip("addressables/teremok.zip",
                             {{"Teremok.json", LabelScene("Teremok", "Теремок")}})});
    site.Publish(*server);
  }

  Slider& Bar() { return *Object("AddressablesManager/Window/Bar").GetComponent<Slider>(); }
  std::string Progress() {
    return Object("AddressablesManager/Window/Progress").GetComponent<Text>()->text;
  }
  // Compares whole lines, so counting "Kolobok" does not count "Kolobok successfully loaded."
  int Count(const std::string& line) {
    return static_cast<int>(std::count(log.lines().begin(), log.lines().end(), line));
  }
  // Gives the bytes still to be fetched, not the bytes held: the zip's full size before a download
  // and 0 once it is cached. The request finishes over several steps, so the world is stepped
  // until it is done.
  std::int64_t CachedSize(const std::string& key) {
    auto size = AddressableContent().GetDownloadSize(key);
    EXPECT_TRUE(world->StepUntil([&] { return size->isDone(); }));
    return size->result();
  }

  net::RemoteFile kolobok;
};

TEST_F(ManagerTest, OpensAKeyThroughItsWindowAndHidesItOnceTheSceneIsOpen) {
  Start();
  OpenMenu(R"({"name": "Shelf"})");
  AddressablesManager& manager = Manager();
  EXPECT_EQ(AddressablesManager::instance(world->engine), &manager);
  manager.LoadSceneByName("Kolobok");
  // Stopping at this line catches the window while the download is still under way.
  ASSERT_TRUE(StepUntilLogged("Starting scene download"));
  EXPECT_TRUE(Active(kWindow));
  EXPECT_TRUE(manager.isLoadScreenShow);
  EXPECT_FALSE(Active(kTryAgain));
  EXPECT_FALSE(Active(kClose));

  ASSERT_TRUE(StepUntilLogged("Kolobok successfully loaded."));
  EXPECT_FALSE(Active(kWindow));
  EXPECT_FALSE(manager.isLoadScreenShow);
  EXPECT_EQ(manager.handle.name, "Kolobok");
  // The scene's objects are looked for one step after the log line. The manager must then be the
  // very same object, which the comparison of addresses shows.
  world->Step();
  EXPECT_NE(world->engine.Find("Kolobok"), nullptr);
  EXPECT_EQ(world->engine.Find("Shelf"), nullptr);
  EXPECT_EQ(&Manager(), &manager);
  EXPECT_THAT(log.lines(), ElementsAre("Addressable Size: " + std::to_string(kolobok.size),
                                       "Starting scene download", "Download Complete", "Kolobok",
                                       "Scene Load", "Kolobok successfully loaded."));
  // Of the six log lines only the start and the success reach the screen; sizes and inner stages
  // stay in the log.
  EXPECT_THAT(OnScreenLog().lines(),
              ElementsAre("Starting scene download", "Kolobok successfully loaded."));
}

TEST_F(ManagerTest, TheBarMovesUpTowardsItsTargetByFillSpeedInScaledTime) {
  Start();
  OpenMenu();
  AddressablesManager& manager = Manager();
  Slider& bar = Bar();
  manager.isLoadScreenShow = true;
  manager.targetProgress = 0.32f;
  // The speed is 0.5 a second, so a frame of 0.1 s adds 0.05. Six frames reach 0.30, still under
  // 0.32, the seventh gives 0.35, and the last three of the ten add nothing.
  world->Step(1, 0.1);
  EXPECT_FLOAT_EQ(bar.value(), 0.05f);
  world->Step(9, 0.1);
  EXPECT_NEAR(bar.value(), 0.35f, 1e-5);  // passes the target by less than one frame's growth

  // A target below the bar must not pull it back.
  manager.targetProgress = 0;
  world->Step(3, 0.1);
  EXPECT_NEAR(bar.value(), 0.35f, 1e-5);

  // With a time scale of 0 the scaled frame time is 0, so ten frames leave the bar where it is
  // even with a full target.
  manager.targetProgress = 1;
  world->engine.time().timeScale = 0;
  world->Step(10, 0.1);
  EXPECT_NEAR(bar.value(), 0.35f, 1e-5);
  world->engine.time().timeScale = 1;

  // From empty, the default speed needs two seconds for a full bar.
  bar.SetValue(0);
  // Nineteen frames give 0.95. The twentieth would fill the bar; two more leave room for rounding
  // in the sum.
  world->Step(19, 0.1);
  EXPECT_LT(bar.value(), 1);
  world->Step(3, 0.1);
  EXPECT_FLOAT_EQ(bar.value(), 1);

  // The target is still 1 here, so only the cleared flag can be what holds the bar still.
  manager.isLoadScreenShow = false;
  bar.SetValue(0.2f);
  world->Step(3, 0.1);
  EXPECT_FLOAT_EQ(bar.value(), 0.2f);
}

TEST_F(ManagerTest, ACachedKeyOpensWithoutTheWindowAndLeavesTheBarAlone) {
  Start();
  OpenMenu();
  // The full size proves that the cache is empty at first. The download below then fills it
  // without going through the manager.
  ASSERT_EQ(CachedSize("Kolobok"), static_cast<std::int64_t>(kolobok.size));
  auto download = AddressableContent().DownloadDependencies("Kolobok");
  ASSERT_TRUE(world->StepUntil([&] { return download->isDone(); }));
  // A value that is neither empty nor full, so that a reset or a growth of the bar would show.
  Bar().SetValue(0.7f);

  Manager().LoadSceneByName("Kolobok");
  bool shown = false;
  // The window is looked at on each step, since one that opened for a moment would be gone by the
  // time the scene is loaded.
  ASSERT_TRUE(world->StepUntil([&] {
    shown = shown || Active(kWindow);
    return log.Contains("Kolobok successfully loaded.");
  }));
  EXPECT_FALSE(shown);
  EXPECT_FLOAT_EQ(Bar().value(), 0.7f);
  EXPECT_TRUE(log.Contains("Addressable Size: 0"));
}

TEST_F(ManagerTest, OnlyTheLatestOfTwoRequestsOpensItsSceneAndTheOtherStaysCached) {
  Start();
  OpenMenu();
  Manager().LoadSceneByName("Kolobok");
  Manager().LoadSceneByName("Teremok");
  // The line "Kolobok" comes after that key's download, so both downloads are over when the wait
  // ends. The five steps that follow give a late opening of the first scene time to show itself.
  ASSERT_TRUE(world->StepUntil(
      [&] { return log.Contains("Kolobok") && log.Contains("Teremok successfully loaded."); }));
  world->Step(5);
  EXPECT_EQ(Count("Scene Load"), 1);
  EXPECT_FALSE(log.Contains("Kolobok successfully loaded."));
  EXPECT_NE(world->engine.Find("Teremok"), nullptr);
  EXPECT_EQ(Count("Download Complete"), 2);
  EXPECT_EQ(CachedSize("Kolobok"), 0);
}

TEST_F(ManagerTest, TwoRequestsForOneKeyEachOpenTheScene) {
  Start();
  OpenMenu();
  // Unlike two different keys, a repeated key does not make the earlier request outdated, so both
  // go on to open the scene.
  Manager().LoadSceneByName("Kolobok");
  Manager().LoadSceneByName("Kolobok");
  ASSERT_TRUE(world->StepUntil([&] { return Count("Kolobok successfully loaded.") == 2; }));
  EXPECT_EQ(Count("Scene Load"), 2);
}

TEST_F(ManagerTest, ClosingTheWindowLetsTheDownloadFinishWithoutOpeningTheScene) {
  // Sending the zip slowly keeps the download running over many frames, long enough to close the
  // window in the middle of it.
  server->Set("/addressables/kolobok.zip", Answer(site.Bytes("addressables/kolobok.zip"),
                                                  Fault::kTrickle, std::chrono::milliseconds(3)));
  Start();
  OpenMenu();
  AddressablesManager& manager = Manager();
  manager.LoadSceneByName("Kolobok");
  std::set<std::string> shown;
  // More than three different texts must have been seen, so the download has visibly moved on
  // before the window closes.
  ASSERT_TRUE(world->StepUntil([&] {
    shown.insert(Progress());
    return shown.size() > 3;
  }));
  manager.CloseWindow();
  EXPECT_FALSE(Active(kWindow));
  EXPECT_FALSE(manager.isLoadScreenShow);
  EXPECT_EQ(manager.currentLoadingScene, "");
  // This line comes just before "Scene Load" in a normal run. Reaching it and stepping on without
  // that next line shows that the request stopped exactly there.
  ASSERT_TRUE(StepUntilLogged("Kolobok"));
  world->Step(5);
  EXPECT_FALSE(log.Contains("Scene Load"));
  EXPECT_EQ(world->engine.Find("Kolobok"), nullptr);
  // Percentages with one decimal at most, from the beginning of the download.
  const std::regex percent(R"((\d|[1-9]\d|100)([.,]\d)?%)");
  // The pattern takes "7%" or "37.5%", with a point or a comma, but not "07%" or "12.34%". An
  // empty text is let through.
  for (const std::string& text : shown) {
    if (!text.empty()) {
      EXPECT_TRUE(std::regex_match(text, percent)) << text;
    }
  }
  EXPECT_TRUE(shown.contains("0%"));

  // The download ended in the cache although its window was closed, so the second request has
  // nothing left to fetch.
  manager.LoadSceneByName("Kolobok");
  ASSERT_TRUE(StepUntilLogged("Kolobok successfully loaded."));
  EXPECT_TRUE(log.Contains("Addressable Size: 0"));
}

TEST_F(ManagerTest, AFailureOffersRetryAndCloseAndARetryOpensTheSceneOnceHealthy) {
  // Only the zip's answer is replaced. The size can still be told, and the failure comes from the
  // download itself.
  server->Set("/addressables/kolobok.zip", Status(404));
  Start();
  OpenMenu();
  AddressablesManager& manager = Manager();
  manager.LoadSceneByName("Kolobok");
  ASSERT_TRUE(world->StepUntil([&] { return Active(kTryAgain); }));
  EXPECT_TRUE(Active(kWindow));
  EXPECT_TRUE(Active(kClose));
  EXPECT_EQ(Progress(), "Нет подключения.");
  // Only the failure shows: neither the loading label nor the bar, nor the line about room.
  EXPECT_FALSE(Active(kLoading));
  EXPECT_FALSE(Active(kBar));
  EXPECT_FALSE(Active(kNoRoom));
  EXPECT_FLOAT_EQ(manager.targetProgress, 0);
  // Thirty more steps must neither move the bar nor write a percentage over the message.
  float stopped = Bar().value();
  world->Step(30);
  EXPECT_FLOAT_EQ(Bar().value(), stopped);
  EXPECT_EQ(Progress(), "Нет подключения.");

  // Publishing again puts the real zip back in place of the 404.
  site.Publish(*server);
  // Gives the bar a value that the retry has to clear; otherwise a 0 further down could be a
  // leftover.
  Bar().SetValue(0.4f);
  Object(kTryAgain).GetComponent<Button>()->OnTap();
  EXPECT_FALSE(Active(kTryAgain));
  EXPECT_TRUE(Active(kClose));
  // The second size line marks the retry as running, since the first attempt logged the same size.
  // The window's parts are checked at that point, before the scene opens.
  ASSERT_TRUE(world->StepUntil(
      [&] { return Count("Addressable Size: " + std::to_string(kolobok.size)) == 2; }));
  EXPECT_FLOAT_EQ(Bar().value(), 0);
  EXPECT_TRUE(Active(kLoading));
  EXPECT_TRUE(Active(kBar));
  ASSERT_TRUE(StepUntilLogged("Kolobok successfully loaded."));
  EXPECT_FALSE(Active(kWindow));
}

// However fast the download, the number under the bar is the bar's own: it never reads 100%
// over a bar that is nearly empty.
TEST_F(ManagerTest, ThePercentageUnderTheBarReadsTheBar) {
  Start();
  OpenMenu();
  // A slower bar, 0.25 a second, falls well behind a quick download, so a text taken from the
  // download would not match it.
  Manager().fillSpeed = 0.25f;
  Manager().LoadSceneByName("Kolobok");
  int frames = 0;
  bool moved = false;
  ASSERT_TRUE(world->StepUntil([&] {
    if (Active(kWindow)) {
      ++frames;
      moved = moved || Bar().value() > 0;
      EXPECT_EQ(Progress(), OneDecimalPercent(Bar().value())) << "frame " << frames;
    }
    return log.Contains("Kolobok successfully loaded.");
  }));
  // These two keep the comparison from passing for nothing: the window must have been seen, and
  // the bar must have left 0.
  EXPECT_GT(frames, 0);
  EXPECT_TRUE(moved);
}

// A size that cannot be told is not taken for "nothing to download": the window shows, so the
// child sees the failure that follows.
TEST_F(ManagerTest, ASizeThatCannotBeToldIsLoggedAsSuchAndTheWindowShowsTheFailure) {
  Start();
  OpenMenu();
  // The fixture publishes no such key, so there is no size to tell.
  Manager().LoadSceneByName("Nowhere");
  ASSERT_TRUE(world->StepUntil([&] { return Active(kTryAgain); }));
  EXPECT_TRUE(Active(kWindow));
  EXPECT_TRUE(Active(kClose));
  EXPECT_EQ(Progress(), "Нет подключения.");
  ASSERT_FALSE(log.lines().empty());
  // Only the beginning is compared, as the text in the brackets is the reason and may vary.
  EXPECT_THAT(log.lines().front(), ::testing::StartsWith("Addressable Size: unknown ("));
  EXPECT_FALSE(log.Contains("Addressable Size: -1"));
}

TEST_F(ManagerTest, TextsFollowTheStoredLanguageWhenItStarts) {
  struct Case {
    std::optional<std::string> stored;
    std::string loading, retry, noConnection;
  };
  // Russian is the default: only the exact "en" gives English, while "EN" and a missing value do
  // not.
  const Case russian{std::nullopt, "Идет загрузка...", "Попробовать еще раз.", "Нет подключения."};
  const Case cases[] = {
      russian,
      {"ru", russian.loading, russian.retry, russian.noConnection},
      {"EN", russian.loading, russian.retry, russian.noConnection},
      {"en", "Loading...", "Try again.", "No connection!"},
  };
  for (const Case& c : cases) {
    // Each case has its own preferences file, named after its value, so no language carries over.
    // It is set up before Start because the texts are chosen when the manager starts.
    prefs = std::make_shared<PreferenceStore>(dataDir / (c.stored.value_or("none") + ".json"));
    if (c.stored) prefs->SetString("currentLang", *c.stored);
    Start();
    OpenMenu();
    EXPECT_EQ(Object("AddressablesManager/Window/Loading").GetComponent<Text>()->text, c.loading);
    EXPECT_EQ(Object("AddressablesManager/Window/TryAgain/Caption").GetComponent<Text>()->text,
              c.retry);
    EXPECT_EQ(Manager().noConnectionText, c.noConnection);
  }
}

TEST_F(ManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsServing) {
  Start();
  OpenMenu();
  AddressablesManager& first = Manager();
  // The second scene brings a manager object of its own, which has to give way to the one already
  // there.
  world->AddScene("Tale", std::string(R"({"objects": [)") + kManagerObject + "]}");
  world->engine.LoadScene("Tale");
  world->Step(3);
  int managers = 0;
  world->engine.VisitActive([&](GameObject& object) {
    managers += object.GetComponent<AddressablesManager>() != nullptr;
    return true;
  });
  // The count alone would not tell which of the two stayed, so the instance is compared with the
  // first one as well.
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(AddressablesManager::instance(world->engine), &first);
  first.LoadSceneByName("Kolobok");
  EXPECT_TRUE(StepUntilLogged("Kolobok successfully loaded."));
}

TEST_F(ManagerTest, UnloadSceneWaitsTenSecondsEachSideOfTheUnload) {
  Start();
  OpenMenu();
  AddressablesManager& manager = Manager();
  manager.LoadSceneByName("Kolobok");
  ASSERT_TRUE(StepUntilLogged("Kolobok successfully loaded."));
  world->Step();
  // Both logs are emptied so that the exact lists below hold only the lines of the unload.
  log.Clear();
  OnScreenLog().Clear();

  // The method is reached by its name as text, so renaming it would break this call without a
  // compile error.
  manager.gameObject().SendMessage("UnloadScene");
  // Nineteen steps of half a second make 9.5 s, just short of the wait; the next one reaches 10 s
  // and starts the unload.
  world->Step(19, 0.5);
  EXPECT_THAT(log.lines(), ElementsAre("Wait for unload"));
  world->Step(1, 0.5);
  EXPECT_THAT(log.lines(), ElementsAre("Wait for unload", "Start unload"));
  world->Step(3, 0.5);
  EXPECT_EQ(world->engine.Find("Kolobok"), nullptr);
  EXPECT_TRUE(Active(kWindow));
  // With the three steps above this makes twenty, or another 10 s, after which the last line
  // appears.
  world->Step(17, 0.5);
  EXPECT_THAT(OnScreenLog().lines(), ElementsAre("Wait for unload", "Start unload",
                                                 "Successfully unload", "Start new download"));
  // During the unload both logs get the same lines, unlike the loading, where the screen gets
  // fewer.
  EXPECT_EQ(log.lines(),
            std::vector<std::string>(OnScreenLog().lines().begin(), OnScreenLog().lines().end()));
}

TEST(DownloadPercent, OneDecimalInTheUsersCultureAndWholeNumbersWithTiesToEven) {
  ScopedEnv env;
  // LC_ALL and LC_NUMERIC take precedence over LANG, so both must be gone for LANG to decide the
  // decimal sign.
  env.Unset("LC_ALL");
  env.Unset("LC_NUMERIC");
  env.Set("LANG", "en_US.UTF-8");
  EXPECT_EQ(OneDecimalPercent(0.375f), "37.5%");
  EXPECT_EQ(OneDecimalPercent(1), "100%");
  EXPECT_EQ(OneDecimalPercent(0), "0%");
  EXPECT_EQ(OneDecimalPercent(0.12f), "12%");
  // 44.5 and 45.5 are ties and go to the even neighbours 44 and 46; rounding halves up would give
  // 45 for the first.
  EXPECT_EQ(WholePercent(0.445f), "44%");
  EXPECT_EQ(WholePercent(0.455f), "46%");
  EXPECT_EQ(WholePercent(1), "100%");
  // The same value now gets a comma, so the culture is read at each call and not kept from the
  // first.
  env.Set("LANG", "ru_RU.UTF-8");
  EXPECT_EQ(OneDecimalPercent(0.375f), "37,5%");
}

}  // namespace
}  // namespace tales::testing
