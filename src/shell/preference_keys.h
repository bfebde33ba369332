#pragma once
// The keys the shell keeps in the preference store; the language's is in localisation/language.h.

namespace tales {

// Integer, 0 or 1: whether the privacy policy has been accepted; 0 when missing.
inline constexpr const char* kAcceptPolicyKey = "isAcceptPlolicy";

}  // namespace tales
