#pragma once
// The language a component reads when it starts: the stored choice, or none when nothing is
// stored. English exactly when it is "en"; anything else, none included, reads Russian.

#include <optional>
#include <string>

namespace tales {

class PreferenceStore;

std::optional<std::string> StoredLanguage(const PreferenceStore& prefs);
bool IsEnglish(const std::optional<std::string>& lang);

}  // namespace tales
