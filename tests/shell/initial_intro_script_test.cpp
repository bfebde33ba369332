/*
 * Runs the start-up script in small scenes and checks when the policy window shows, that accepting
 * it is stored, that a start is reported, and that the link opens the configured address. The
 * buttons reach the script by target and method name, as written in the scene's JSON. The stored
 * acceptance links one scene load to the next, and it reaches the file once the preference store
 * has ended.
 */
#include "shell/initial_intro_script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "services/prefs.h"
#include "services/settings.h"
#include "services/system.h"
#include "shell/preference_keys.h"
#include "shell_world.h"
#include "support/hang_guard.h"
#include "support/scoped_env.h"

namespace tales {
namespace {

using testing::OpenApp;

// The policy window as the scene has it, with its two buttons.
std::string Menu(bool windowActive) {
  // The flag is spliced in as JSON text. With Menu(false) the window starts inactive, so if it
  // shows, the script has opened it.
  return R"({"objects": [
    {"name": "StartUp", "components": [{"type": "InitialIntroScript", "policyWindow": "Policy"}]},
    {"name": "Policy", "active": )" +
         std::string(windowActive ? "true" : "false") + R"(, "children": [
      {"name": "Accept", "components": [
        {"type": "Button", "onClick": [{"target": "StartUp", "method": "ApprovePolicy"}]}]},
      {"name": "Link", "components": [
        {"type": "Button", "onClick": [{"target": "StartUp", "method": "GoToPolicyLink"}]}]}]}]})";
}

bool PolicyShown(testing::ShellWorld& world) {
  return world.engine.Find("Policy") != nullptr;
}

TEST(InitialIntroScript, ShowsThePolicyWindowUntilItIsAcceptedAndReportsEveryStart) {
  testing::ShellWorld world;
  world.AddScene("MainMenuScene", Menu(false));
  world.engine.LoadSceneNow("MainMenuScene");
  world.Step();
  ASSERT_TRUE(PolicyShown(world));

  // Tapping goes through the button's onClick entry, so the wiring in the scene is tested along
  // with the method.
  world.engine.Find("Policy/Accept")->GetComponent<Button>()->OnTap();
  EXPECT_FALSE(PolicyShown(world));
  EXPECT_EQ(world.prefs->GetInt(kAcceptPolicyKey), 1);

  world.engine.LoadSceneNow("MainMenuScene");
  world.Step();
  EXPECT_FALSE(PolicyShown(world));
  // Two loads give two events; accepting in between adds none.
  EXPECT_EQ(world.Events(), (std::vector{OpenApp(world.now), OpenApp(world.now)}));
}

TEST(InitialIntroScript, TheStoredValueDecidesAndOtherwiseTheSceneDoes) {
  struct Case {
    std::optional<int> stored;
    bool activeInScene;
    bool shown;
  };
  // Nothing stored, or 0, opens the window even where the scene has it inactive. With 1 the
  // scene's own state stands, so {1, true} still shows it, and 2 behaves like 1 in an inactive
  // scene.
  const Case cases[] = {{std::nullopt, false, true},
                        {0, false, true},
                        {1, false, false},
                        {1, true, true},
                        {2, false, false}};
  for (const Case& c : cases) {
    // The -1 labels the case with nothing stored, since 0 is a case of its own.
    SCOPED_TRACE(c.stored.value_or(-1));
    SCOPED_TRACE(c.activeInScene);
    testing::ShellWorld world;
    if (c.stored) world.prefs->SetInt(kAcceptPolicyKey, *c.stored);
    world.LoadScene("MainMenuScene", Menu(c.activeInScene));
    world.Step();
    EXPECT_EQ(PolicyShown(world), c.shown);
    EXPECT_EQ(world.Events(), std::vector{OpenApp(world.now)});
  }
}

TEST(InitialIntroScript, TheAcceptanceReachesTheFileWhenTheStoreEnds) {
  testing::TempDir dir;
  const auto prefsFile = dir / "prefs.json";
  {
    Services services;
    // The test keeps no pointer to the store, so the store can end with the world at the end of
    // this block.
    services.Add(std::make_shared<PreferenceStore>(prefsFile));
    testing::ShellWorld world(std::move(services));
    world.LoadScene("MainMenuScene", Menu(false));
    world.Step();
    world.engine.Find("StartUp")->SendMessage("ApprovePolicy");
    // A second store opened on the same file sees only what has been written to disk, and at this
    // point the acceptance is not there.
    EXPECT_FALSE(PreferenceStore(prefsFile).HasKey(kAcceptPolicyKey));
  }  // the store ends with the engine, as in the application
  EXPECT_EQ(PreferenceStore(prefsFile).GetInt(kAcceptPolicyKey), 1);
  // The key's spelling is part of the file format. Under another spelling, an acceptance stored
  // earlier would no longer be found.
  EXPECT_NE(testing::ReadFile(prefsFile).find("\"isAcceptPlolicy\""), std::string::npos);
}

TEST(InitialIntroScript, TheLinkOpensThePageTheSettingsName) {
  Services services;
  // The gate is switched off so that the tap opens the address directly instead of asking for
  // digits first.
  services.Add(std::make_shared<Settings>(nlohmann::json::object_t{
      {"privacyPolicyUrl", "https://example.org/tales/privacy?lang=ru"}, {"parentalGate", false}}));
  testing::ShellWorld world(std::move(services));
  const auto record = world.dir / "opened";
  const auto opener = world.dir / "opener";
  // The script writes to a ".part" file and then renames it, so the record never exists half
  // written. The loop below depends on this, as it waits only for the file to exist.
  testing::WriteFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() +
                                 ".part'\nmv '" + record.string() + ".part' '" + record.string() +
                                 "'\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  testing::ScopedEnv env;
  env.Set(kUrlOpenerVariable, opener.string());

  world.LoadScene("MainMenuScene", Menu(false));
  world.Step();
  world.engine.Find("Policy/Link")->GetComponent<Button>()->OnTap();
  // The opener is a program of its own and may finish after OnTap returns. The loop only limits
  // the wait; the comparison after it decides.
  for (auto giveUp = std::chrono::steady_clock::now() + testing::kHangGuard;
       !std::filesystem::exists(record) && std::chrono::steady_clock::now() < giveUp;)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(testing::ReadFile(record), "https://example.org/tales/privacy?lang=ru");
}

}  // namespace
}  // namespace tales
