#pragma once
// The language the child reads, kept in the preferences under kLanguageKey as "ru" or "en".
// The language controller decides and stores it; every other component reads it once, when it
// starts, through ReadStoredLanguage. Before the first scene, a first start stores the device's.

#include <optional>
#include <string>
#include <string_view>

namespace tales {

class PreferenceStore;

inline constexpr const char* kLanguageKey = "currentLang";

enum class Language { Russian, English };

// English exactly for "en"; any other code, or none, reads Russian.
Language LanguageOf(const std::optional<std::string>& code);

struct StoredLanguage {
  std::optional<std::string> code;        // as stored, "" for a number; none when nothing is
  Language language = Language::Russian;  // of the code
};

StoredLanguage ReadStoredLanguage(const PreferenceStore& prefs);

// The code of the device's language: "ru" for Russian and for Ukrainian, "en" for any other.
std::string DeviceLanguageCode();

// On a first start, when no language is stored yet, the device's becomes the stored choice (and
// is saved at once); a choice stored earlier stays. True when it stored one.
bool StoreDeviceLanguageOnFirstStart(PreferenceStore& prefs);

// Whether the UTF-8 text holds a Russian letter: each one starts with the byte 0xD0 or 0xD1.
constexpr bool HasCyrillic(std::string_view text) {
  for (char c : text)
    if (c == '\xD0' || c == '\xD1') return true;
  return false;
}

}  // namespace tales
