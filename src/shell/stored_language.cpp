#include "shell/stored_language.h"

#include "services/prefs.h"
#include "shell/preference_keys.h"

namespace tales {

std::optional<std::string> StoredLanguage() {
  if (!Prefs().HasKey(kCurrentLangKey)) return std::nullopt;
  return Prefs().GetString(kCurrentLangKey);
}

bool IsEnglish(const std::optional<std::string>& lang) {
  return lang == "en";
}

}  // namespace tales
