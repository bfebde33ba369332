#include "localisation/language.h"

#include "services/prefs.h"

namespace tales {

Language LanguageOf(const std::optional<std::string>& code) {
  return code == "en" ? Language::English : Language::Russian;
}

StoredLanguage ReadStoredLanguage(const PreferenceStore& prefs) {
  StoredLanguage stored;
  if (prefs.HasKey(kLanguageKey)) stored.code = prefs.GetString(kLanguageKey);
  stored.language = LanguageOf(stored.code);
  return stored;
}

}  // namespace tales
