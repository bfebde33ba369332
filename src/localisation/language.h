#pragma once
// The language the child reads, kept in the preferences under kLanguageKey as "ru" or "en".
// Components read it once, when they start, through ReadStoredLanguage.

#include <optional>
#include <string>

namespace tales {

inline constexpr const char* kLanguageKey = "currentLang";

enum class Language { Russian, English };

struct StoredLanguage {
  std::optional<std::string> code;        // the text as stored; none when nothing is
  Language language = Language::Russian;  // English exactly when the code is "en"
};

StoredLanguage ReadStoredLanguage();

}  // namespace tales
