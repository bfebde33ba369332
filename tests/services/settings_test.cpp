/*
 * Checks how Settings come from a shipped JSON file with an optional user file laid over it, and
 * how typed readings treat values of the wrong type or out of range. The fixture writes the
 * shipped file before each of its tests, and a test that needs a user file writes it before
 * loading. The two files fail differently: an unusable shipped file throws DataError, while an
 * unusable user file is ignored with one log line. A reading that meets an unusable value logs as
 * well, so a LogCapture is opened first and its lines are compared or counted. The tests outside
 * the fixture build Settings straight from JSON values.
 */
#include "services/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/errors.h"
#include "base/log.h"
#include "engine/engine.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using nlohmann::json;
using Texts = std::vector<std::string>;

// Leaves out sortingLayers, analyticsEndpoint and parentalGate, so their readings give the
// defaults until a user file sets them. The analytics object is nested twice to show how deep the
// merge goes.
constexpr const char* kShipped = R"({
  "firstScene": "LoadIntro",
  "privacyPolicyUrl": "https://example.org/policy",
  "storeUrl": "https://example.org/store",
  "contentUrl": "http://127.0.0.1:8080/content",
  "scenes": {"MainMenuScene": "scenes/main_menu.json", "Intro": "scenes/intro.json"},
  "retries": 3,
  "analytics": {"enabled": true, "batch": {"size": 10, "seconds": 30}}
})";

class SettingsFiles : public ::testing::Test {
 protected:
  SettingsFiles() { testing::WriteFile(shipped(), kShipped); }
  std::filesystem::path shipped() const { return dir_ / "content" / "settings.json"; }
  // Takes the path from ResolveFolders and UserSettingsFile instead of spelling it out, so the
  // tests need no change if the place of the user file moves.
  std::filesystem::path user() const { return UserSettingsFile(*ResolveFolders(dir_ / "run")); }

  // Loads settings that must load.
  Settings Load() const {
    // A DataError becomes a recorded failure with its message, and the test goes on with empty
    // settings. Further failed expectations after this one are then a consequence, not a second
    // cause.
    try {
      return LoadSettings(shipped(), user());
    } catch (const DataError& error) {
      ADD_FAILURE() << error.what();
      return Settings();
    }
  }

  // Why loading the settings from `shipped` fails; empty when they load.
  static std::string Refusal(const std::filesystem::path& shipped,
                             const std::optional<std::filesystem::path>& user = std::nullopt) {
    try {
      LoadSettings(shipped, user);
    } catch (const DataError& error) {
      return error.what();
    }
    return "";
  }

  testing::TempDir dir_;
};

TEST_F(SettingsFiles, KnownKeysReadTheShippedFileOrTheirDefaults) {
  const Settings settings = Load();  // no user file yet
  EXPECT_EQ(settings.FirstScene(), "LoadIntro");
  EXPECT_EQ(settings.PrivacyPolicyUrl(), "https://example.org/policy");
  EXPECT_EQ(settings.StoreUrl(), "https://example.org/store");
  EXPECT_EQ(settings.ContentUrl(), "http://127.0.0.1:8080/content");
  EXPECT_EQ(settings.SortingLayers(), std::nullopt) << "the engine keeps its own";
  EXPECT_EQ(settings.AnalyticsEndpoint(), std::nullopt);
  // The gate is on when the key is absent; turning it off takes an explicit false, as in the user
  // file further down.
  EXPECT_TRUE(settings.ParentalGate());

  const Settings empty;
  EXPECT_EQ(empty.FirstScene(), "");
  EXPECT_EQ(empty.SortingLayers(), std::nullopt);
}

TEST_F(SettingsFiles, UnknownKeysAreKeptForTypedReading) {
  const Settings settings = Load();
  EXPECT_EQ(settings.Int("retries"), 3);
  EXPECT_TRUE(settings.Value("analytics")["enabled"].get<bool>());
  EXPECT_EQ(settings.Value("scenes").at("Intro"), "scenes/intro.json");
  // Reading an absent key as raw JSON gives null instead of throwing.
  EXPECT_TRUE(settings.Value("absent").is_null());
  EXPECT_EQ(settings.Text("absent", "none"), "none");
  EXPECT_TRUE(settings.Bool("absent", true));
}

TEST_F(SettingsFiles, TheUserFileOverridesKeyByKey) {
  // Objects merge at every depth shown here: batch.size goes from 10 to 50 while batch.seconds and
  // enabled keep their shipped values, and scenes gains Extra without losing MainMenuScene. Other
  // values are replaced outright.
  testing::WriteFile(user(), R"({
    "scenes": {"Intro": "mine/intro.json", "Extra": "mine/extra.json"},
    "sortingLayers": ["Only"],
    "analytics": {"batch": {"size": 50}},
    "analyticsEndpoint": "http://127.0.0.1:9000/events",
    "storeUrl": "https://example.org/my-store",
    "parentalGate": false,
    "retries": "many"
  })");
  const Settings settings = Load();
  EXPECT_EQ(settings.Value("scenes"), json::parse(R"({"MainMenuScene": "scenes/main_menu.json",
      "Intro": "mine/intro.json", "Extra": "mine/extra.json"})"));
  EXPECT_EQ(settings.Value("analytics"),
            json::parse(R"({"enabled": true, "batch": {"size": 50, "seconds": 30}})"));
  EXPECT_EQ(settings.SortingLayers(), Texts{"Only"});
  EXPECT_EQ(settings.AnalyticsEndpoint(), "http://127.0.0.1:9000/events");
  EXPECT_EQ(settings.StoreUrl(), "https://example.org/my-store");
  EXPECT_EQ(settings.PrivacyPolicyUrl(), "https://example.org/policy");
  EXPECT_FALSE(settings.ParentalGate());

  LogCapture log;  // a value of the wrong type falls back and says which key
  // The user's "many" has already replaced the shipped 3, so the fallback is the caller's 7 and
  // not the shipped number.
  EXPECT_EQ(settings.Int("retries", 7), 7);
  EXPECT_EQ(log.lines(),
            Texts{"Setting \"retries\" is not a whole number within range; using the default"});
}

TEST_F(SettingsFiles, AnUnusableUserFileIsIgnoredWithOneLogLine) {
  struct Case {
    std::string content;
    const char* says;
  };
  // Forty nested arrays exceed the limit of 32 levels although the text is valid JSON. The last
  // row passes the size limit by nine bytes, the braces, key and quotes around a text that is
  // itself as long as the limit.
  const Case cases[] = {
      {"{\"firstScene\": ", "is not valid JSON"},
      {"", "is not valid JSON"},
      {"[1, 2]", "does not hold a JSON object"},
      {"\"text\"", "does not hold a JSON object"},
      {std::string(40, '[') + std::string(40, ']'), "is nested deeper than 32 levels"},
      {"{\"k\": \"" + std::string(kMaxSettingsFileBytes, 'x') + "\"}", "is larger than"},
  };
  for (const auto& [content, says] : cases) {
    testing::WriteFile(user(), content);
    LogCapture log;
    const Settings settings = Load();
    // Compares the whole set of values, so nothing from a refused user file may have been merged
    // in.
    EXPECT_EQ(json(settings.values()), json::parse(kShipped)) << says;
    ASSERT_EQ(log.lines().size(), 1u) << says;
    const std::string& line = log.lines()[0];
    // The message is cut to 200 characters to keep a failure readable even if the line should
    // carry the file's content.
    EXPECT_TRUE(line.starts_with("Ignoring the user settings: ")) << line.substr(0, 200);
    EXPECT_NE(line.find(user().string()), std::string::npos) << line.substr(0, 200);
    EXPECT_NE(line.find(says), std::string::npos) << line.substr(0, 200);
  }

  std::filesystem::remove(user());
  // The path exists but is a folder, which is reported in words of its own and not as a parse
  // error.
  std::filesystem::create_directories(user());  // a folder where the file should be
  LogCapture log;
  EXPECT_EQ(json(Load().values()), json::parse(kShipped));
  EXPECT_EQ(log.lines(), Texts{"Ignoring the user settings: the settings file " + user().string() +
                               " is not a file"});
}

TEST_F(SettingsFiles, AnUnusableShippedFileIsAnErrorNamingTheFile) {
  // The user file is good and sets firstScene, yet it cannot make up for a broken shipped file.
  testing::WriteFile(user(), R"({"firstScene": "Mine"})");
  struct Case {
    const char* content;
    const char* says;
  };
  // The first row fails on its trailing comma alone, which strict JSON does not allow.
  for (const auto& [content, says] :
       {Case{"{\"firstScene\": \"LoadIntro\",}", "is not valid JSON"},
        Case{"", "is not valid JSON"}, Case{"[\"a\"]", "does not hold a JSON object"}}) {
    testing::WriteFile(shipped(), content);
    const std::string refusal = Refusal(shipped(), user());
    EXPECT_FALSE(refusal.empty()) << content;
    EXPECT_NE(refusal.find(shipped().string()), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(says), std::string::npos) << refusal;
  }
  EXPECT_EQ(Refusal(dir_ / "absent.json"),
            "the settings file " + (dir_ / "absent.json").string() + " does not exist");
}

TEST(Settings, WrongTypesAndOutOfRangeNumbersFallBack) {
  // 3000000000 is above the largest int, 2147483647, and falls back; -2147483648 is the smallest
  // int and is kept. In the list, the single number 1 spoils the whole list, so "a" is not
  // returned on its own.
  const Settings settings(json::parse(R"({"big": 3000000000, "negative": -2147483648,
      "fraction": 2.5, "flag": "yes", "list": ["a", 1], "name": 5, "sortingLayers": "UI",
      "analyticsEndpoint": false})"));
  LogCapture log;
  EXPECT_EQ(settings.Int("big", 1), 1);
  EXPECT_EQ(settings.Int("negative", 1), -2147483648);
  EXPECT_EQ(settings.Int("fraction", 1), 1);
  EXPECT_FALSE(settings.Bool("flag", false));
  EXPECT_EQ(settings.TextList("list", {"fallback"}), Texts{"fallback"});
  EXPECT_EQ(settings.Text("name", "fallback"), "fallback");
  EXPECT_EQ(settings.SortingLayers(), std::nullopt);
  EXPECT_EQ(settings.AnalyticsEndpoint(), std::nullopt);
  // Eight readings were made and the one of "negative" succeeded, which leaves seven log lines.
  EXPECT_EQ(log.lines().size(), 7u);
}

TEST(Settings, TheDesignResolutionIsTwoSidesWithinBounds) {
  // Each side may be 1 to 16384: the rows stand on both bounds and just past them. One bad side
  // drops the pair, so [16385, 600] gives 1280 by 720 and not a height of 600.
  const struct {
    const char* value;
    int width, height;
    bool logged;
  } cases[] = {
      {"null", 1280, 720, false},        {"[800, 600]", 800, 600, false},
      {"[16384, 1]", 16384, 1, false},   {"[0, 600]", 1280, 720, true},
      {"[16385, 600]", 1280, 720, true}, {"[800.5, 600]", 1280, 720, true},
      {"[800]", 1280, 720, true},        {"\"800x600\"", 1280, 720, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    json values = json::object();
    // The "null" row leaves the key out altogether, which is the case that gives the default
    // without a log line.
    if (std::string(c.value) != "null") values["designResolution"] = json::parse(c.value);
    LogCapture log;
    Resolution design = Settings(values).DesignResolution();
    EXPECT_EQ(design.width, c.width);
    EXPECT_EQ(design.height, c.height);
    EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
  }
}

TEST(Settings, TheContentCacheBudgetIsWholeMegabytesAndTwoGigabytesUnset) {
  // The shift by 20 turns megabytes into bytes: 3 gives 3145728. The operand has to be 64 bits
  // wide, because 2048 << 20 is 2^31 and does not fit a 32-bit int.
  const struct {
    const char* value;
    std::uint64_t bytes;
    bool logged;
  } cases[] = {
      {"null", std::uint64_t{2048} << 20, false},  {"3", std::uint64_t{3} << 20, false},
      {"1", std::uint64_t{1} << 20, false},        {"0", std::uint64_t{2048} << 20, true},
      {"-5", std::uint64_t{2048} << 20, true},     {"2.5", std::uint64_t{2048} << 20, true},
      {"\"2G\"", std::uint64_t{2048} << 20, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    json values = json::object();
    if (std::string(c.value) != "null") values["contentCacheMegabytes"] = json::parse(c.value);
    LogCapture log;
    EXPECT_EQ(Settings(values).ContentCacheBytes(), c.bytes);
    EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
    // CheckSettings finds the same wrong value without a typed reading, so both must agree on what
    // is acceptable.
    EXPECT_EQ(CheckSettings(values.get<json::object_t>()).wrongTypes.size(), c.logged ? 1u : 0u);
  }
}

// Two engines hold different Settings, and the URL given to the first does not show in the second,
// so the settings are not shared through a global.
TEST(Settings, EachEngineServesTheSettingsItWasGiven) {
  Services services;
  services.Add(std::make_shared<Settings>(json::object_t{{"storeUrl", "https://example.org/s"}}));
  Engine engine(std::move(services));
  EXPECT_EQ(engine.Service<Settings>().StoreUrl(), "https://example.org/s");
  Services defaults;
  defaults.Add(std::make_shared<Settings>());
  EXPECT_EQ(Engine(std::move(defaults)).Service<Settings>().StoreUrl(), "");
}

}  // namespace
}  // namespace tales
