#include "localisation/language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/prefs.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

TEST(StoredLanguage, EnglishOnlyForExactlyEnAndTheCodeAsStored) {
  struct Case {
    const char* name;
    void (*store)(PreferenceStore&);
    std::optional<std::string> code;
    Language language;
  };
  const Case cases[] = {
      {"nothing stored", [](PreferenceStore&) {}, std::nullopt, Language::Russian},
      {"ru", [](PreferenceStore& p) { p.SetString("currentLang", "ru"); }, "ru", Language::Russian},
      {"en", [](PreferenceStore& p) { p.SetString("currentLang", "en"); }, "en", Language::English},
      {"upper case", [](PreferenceStore& p) { p.SetString("currentLang", "EN"); }, "EN",
       Language::Russian},
      {"another language", [](PreferenceStore& p) { p.SetString("currentLang", "de"); }, "de",
       Language::Russian},
      {"a number", [](PreferenceStore& p) { p.SetInt("currentLang", 1); }, "", Language::Russian},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreferenceStore prefs(dir / (std::string(c.name) + ".json"));
    c.store(prefs);
    SetPrefs(&prefs);
    StoredLanguage stored = ReadStoredLanguage();
    SetPrefs(nullptr);
    EXPECT_EQ(stored.code, c.code);
    EXPECT_EQ(stored.language, c.language);
  }
}

}  // namespace
}  // namespace tales
