#pragma once
// Environment variables changed for one test and put back when it ends.

#include <map>
#include <optional>
#include <string>

namespace tales::testing {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  void Set(const std::string& name, const std::string& value);
  void Unset(const std::string& name);
  // A device whose language is that of LOCALE ("ru_RU.UTF-8") and whose numbers are written as
  // the C locale writes them, whatever the machine running the tests is set to.
  void SetDeviceLanguage(const std::string& locale);

 private:
  void Remember(const std::string& name);

  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace tales::testing
