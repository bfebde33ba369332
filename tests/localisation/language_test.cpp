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

}  // namespace
}  // namespace tales
