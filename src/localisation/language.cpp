#include "localisation/language.h"

#include "services/prefs.h"

namespace tales {

StoredLanguage ReadStoredLanguage() {
  StoredLanguage stored;
  if (Prefs().HasKey(kLanguageKey)) stored.code = Prefs().GetString(kLanguageKey);
  if (stored.code == "en") stored.language = Language::English;
  return stored;
}

}  // namespace tales
