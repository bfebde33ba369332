/*
 * Turns stored or device language codes into a language, and writes the device's code when the
 * preferences hold none, so that later reads find one.
 */
#include "localisation/language.h"

#include "services/prefs.h"
#include "services/system.h"

namespace tales {

Language LanguageOf(const std::optional<std::string>& code) {
  return code == "en" ? Language::English : Language::Russian;
}

StoredLanguage ReadStoredLanguage(const PreferenceStore& prefs) {
  StoredLanguage stored;
  // Testing for the key first keeps "nothing stored" (no code) apart from an empty stored code.
  if (prefs.HasKey(kLanguageKey)) stored.code = prefs.GetString(kLanguageKey);
  stored.language = LanguageOf(stored.code);
  return stored;
}

std::string DeviceLanguageCode() {
  const SystemLanguage language = DetectSystemLanguage();
  return language == SystemLanguage::Russian || language == SystemLanguage::Ukrainian ? "ru" : "en";
}

bool StoreDeviceLanguageOnFirstStart(PreferenceStore& prefs) {
  if (prefs.HasKey(kLanguageKey)) return false;
  prefs.SetString(kLanguageKey, DeviceLanguageCode());
  prefs.Save();
  return true;
}

}  // namespace tales
