#include "localisation/language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/prefs.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

TEST(StoredLanguage, EnglishOnlyForExactlyEnAndTheCodeAsStored) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // stored under the key
    std::optional<int> number;        // stored there instead
    std::optional<std::string> code;
    Language language;
  };
  const Case cases[] = {
      {"nothing stored", {}, {}, {}, Language::Russian},
      {"ru", "ru", {}, "ru", Language::Russian},
      {"en", "en", {}, "en", Language::English},
      {"upper case", "EN", {}, "EN", Language::Russian},
      {"another language", "de", {}, "de", Language::Russian},
      {"a number", {}, 1, "", Language::Russian},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreferenceStore prefs(dir / (std::string(c.name) + ".json"));
    if (c.text) prefs.SetString("currentLang", *c.text);
    if (c.number) prefs.SetInt("currentLang", *c.number);
    StoredLanguage stored = ReadStoredLanguage(prefs);
    EXPECT_EQ(stored.code, c.code);
    EXPECT_EQ(stored.language, c.language);
  }
}

// The device's language becomes the choice on a first start, saved at once so that it holds
// however the run ends; a choice stored before stays, whatever the device says now.
TEST(StoredLanguage, AFirstStartStoresTheDevicesLanguageAndAStoredChoiceWins) {
  struct Case {
    const char* locale;  // LANG, with LC_ALL and LC_MESSAGES unset
    std::optional<std::string> stored;
    std::string code;  // in the store afterwards
  };
  const Case cases[] = {
      {"en_US.UTF-8", {}, "en"},   {"ru_RU.UTF-8", {}, "ru"},   {"uk_UA.UTF-8", {}, "ru"},
      {"be_BY.UTF-8", {}, "en"},   {"C.UTF-8", {}, "en"},       {"en_US.UTF-8", "ru", "ru"},
      {"ru_RU.UTF-8", "en", "en"}, {"en_US.UTF-8", "EN", "EN"},
  };
  testing::TempDir dir;
  testing::ScopedEnv env;
  env.Unset("LC_ALL");
  env.Unset("LC_MESSAGES");
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " over " + c.stored.value_or("nothing"));
    env.Set("LANG", c.locale);
    const auto file = dir / (std::to_string(run++) + ".json");
    PreferenceStore prefs(file);
    if (c.stored) prefs.SetString(kLanguageKey, *c.stored);
    EXPECT_EQ(StoreDeviceLanguageOnFirstStart(prefs), !c.stored.has_value());
    EXPECT_EQ(prefs.GetString(kLanguageKey), c.code);
    // On the disk already while the store is open.
    if (!c.stored) {
      EXPECT_EQ(PreferenceStore(file).GetString(kLanguageKey), c.code);
    }
  }
}

}  // namespace
}  // namespace tales
