/*
 * Holds integers and texts by key in memory, loads them once from a JSON file and writes them back
 * whole. Setters change only the map and mark it unsaved; Save, or failing that the destructor,
 * brings the changes to disk. Loading is all or nothing: one bad entry sets the whole file aside
 * and the store starts empty. No lock is taken here, so calls from several threads need one
 * outside.
 */
#include "services/prefs.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/json_depth.h"
#include "base/log.h"
#include "services/whole_file.h"

namespace tales {
namespace {

// Far above what the application stores; anything larger is not a file of ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// Unsigned values are tested first because is_number_integer is true for them too:
// 18446744073709551615 read as a signed number would be -1 and pass. 3000000000 is refused, being
// above 2147483647, and so is 1.5.
bool FitsInt(const nlohmann::json& value) {
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() <=
           static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
  }
  return false;
}

std::int64_t UnixSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

PreferenceStore::~PreferenceStore() {
  if (unsaved_) Save();
}

void PreferenceStore::Load() {
  try {
    const Result<std::optional<std::string>> bytes = ReadWholeFile(file_, kMaxFileBytes);
    if (!bytes) throw DataError(bytes.error());
    // With no content to read, the store stays empty and nothing is set aside.
    if (!*bytes) return;
    auto document = nlohmann::json::parse(**bytes, JsonDepthLimit(""));
    if (!document.is_object()) throw DataError("the top level is not an object");
    for (auto& [key, value] : document.items()) {
      if (FitsInt(value))
        values_[key] = value.get<int>();
      else if (value.is_string())
        values_[key] = value.get<std::string>();
      else
        throw DataError("the value of \"" + key + "\" is neither an integer nor a text");
    }
  } catch (const std::exception& failure) {
    values_.clear();
    SetAside(failure.what());
  }
}

// Keeps the unreadable file for inspection; an earlier one set aside is never replaced.
void PreferenceStore::SetAside(const std::string& problem) {
  std::filesystem::path setAside = file_;
  setAside += ".broken-" + std::to_string(UnixSeconds());
  std::filesystem::path candidate = setAside;
  std::error_code error;
  // If "p.broken-100" is taken, "p.broken-100-2" is tried, then "p.broken-100-3". On an error
  // exists gives false, which ends the loop.
  for (int copy = 2; std::filesystem::exists(candidate, error); ++copy) {
    candidate = setAside;
    candidate += "-" + std::to_string(copy);
  }
  std::filesystem::rename(file_, candidate, error);
  if (error)
    Log("Preferences unreadable (" + problem + "), could not be set aside: " + error.message() +
        "; starting empty");
  else
    Log("Preferences unreadable (" + problem + "), set aside as " + candidate.filename().string() +
        "; starting empty");
}

bool PreferenceStore::HasKey(const std::string& key) const {
  return values_.contains(key);
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  // Null when the key holds a text; the caller then gets the default, not a conversion.
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? *value : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  unsaved_ = true;
}

void PreferenceStore::SetString(const std::string& key, std::string value) {
  values_[key] = std::move(value);
  unsaved_ = true;
}

bool PreferenceStore::Save() {
  nlohmann::json document = nlohmann::json::object();
  // Each value is written in its own JSON type, which is how Load tells 5 from "5".
  for (const auto& entry : values_)
    std::visit([&](const auto& held) { document[entry.first] = held; }, entry.second);
  Result<void> written;
  try {
    // A bare file name has no parent to create. A failure here is kept in written, which skips the
    // replacing and is logged below.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path());
  } catch (const std::filesystem::filesystem_error& failure) {
    written = Failure{failure.what()};
  }
  // The replace handler swaps invalid UTF-8 for a replacement character. By default dump would
  // throw, which would end the program when Save runs in the destructor.
  if (written)
    written = ReplaceFile(
        file_, document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  if (!written) {
    Log("Preferences not saved: " + written.error());
    return false;
  }
  // Reached only on success; after a failure the mark stays and the destructor tries again.
  unsaved_ = false;
  return true;
}

}  // namespace tales
