/*
 * Reads the stored language, keeping a missing key apart from a stored text; the comparison is
 * exact, so "EN" is not English.
 */
#include "shell/stored_language.h"

#include "services/prefs.h"
#include "shell/preference_keys.h"

namespace tales {

std::optional<std::string> StoredLanguage(const PreferenceStore& prefs) {
  if (!prefs.HasKey(kCurrentLangKey)) return std::nullopt;
  return prefs.GetString(kCurrentLangKey);
}

bool IsEnglish(const std::optional<std::string>& lang) {
  return lang == "en";
}

}  // namespace tales
