/*
 * Changes environment variables of the process and restores them on destruction. Set and Unset
 * call Remember before they write, because the old value cannot be read afterwards.
 */
#include "support/scoped_env.h"

#include <cstdlib>

namespace tales::testing {

ScopedEnv::~ScopedEnv() {
  for (const auto& [name, value] : saved_) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
}

void ScopedEnv::Set(const std::string& name, const std::string& value) {
  Remember(name);
  setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnv::Unset(const std::string& name) {
  Remember(name);
  unsetenv(name.c_str());
}

void ScopedEnv::SetDeviceLanguage(const std::string& locale) {
  // LC_ALL overrides the other locale variables, so it has to go before they count.
  Unset("LC_ALL");
  Set("LC_MESSAGES", locale);
  Set("LANG", locale);
  Set("LC_NUMERIC", "C");
}

void ScopedEnv::Remember(const std::string& name) {
  // Only the value from before the first change is worth restoring.
  if (saved_.contains(name)) return;
  const char* value = std::getenv(name.c_str());
  // An empty optional means the variable did not exist, which the destructor restores by unsetting
  // it.
  saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace tales::testing
