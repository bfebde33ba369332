#pragma once
// Every key the application keeps in the preference store.

namespace tales {

// Text, "ru" or "en": the language the child reads. English exactly when it equals "en".
inline constexpr const char* kCurrentLangKey = "currentLang";
// Integer, 0 or 1: whether the privacy policy has been accepted; 0 when missing.
inline constexpr const char* kAcceptPolicyKey = "isAcceptPlolicy";

}  // namespace tales
