#pragma once
// The key-value preference store: text keys holding an integer or a text, kept in one JSON
// file. Values live in memory and reach the disk on Save, or when the store closes.

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace tales {

class PreferenceStore {
 public:
  // Reads the file. A missing file gives an empty store. A file that cannot be read as a store
  // is renamed to "<name>.broken-<unix seconds>" beside it, with one log line, and the store
  // starts empty.
  explicit PreferenceStore(std::filesystem::path file);
  // Writes unsaved changes, as the application does when it ends normally.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool HasKey(const std::string& key) const;
  // A key holding the other kind reads as the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  // Writing a key replaces its value, whichever kind it held.
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, std::string value);

  // Writes every value out, creating the folder if needed, so that a crash at any moment
  // leaves the old or the new file whole. On failure logs one line and returns false; the
  // values stay in memory. Text that is not valid UTF-8 is stored with replacement characters.
  bool Save();

 private:
  void Load();
  void SetAside(const std::string& problem);

  std::filesystem::path file_;
  std::map<std::string, std::variant<int, std::string>> values_;
  bool unsaved_ = false;
};

}  // namespace tales
