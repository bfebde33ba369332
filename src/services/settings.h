#pragma once
// Application settings: a JSON object shipped with the application, with an optional user file
// laid over it key by key. Keys are plain data; the components that read a key decide what it
// means, and keys this version does not know are kept for those that do.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/folders.h"

namespace tales {

// The size of the screen the scenes are laid out for, in design pixels.
struct Resolution {
  int width = 1280;
  int height = 720;
};

class Settings {
 public:
  // No keys: every read gives its default.
  Settings() = default;
  explicit Settings(nlohmann::json::object_t values) : values_(std::move(values)) {}

  // The keys the application knows, with their defaults.
  std::string FirstScene() const;  // "firstScene"; empty when unset
  // "sortingLayers", back to front; none when unset (the engine then keeps its own).
  std::optional<std::vector<std::string>> SortingLayers() const;
  std::string PrivacyPolicyUrl() const;                  // "privacyPolicyUrl"; empty when unset
  std::string StoreUrl() const;                          // "storeUrl"; empty when unset
  std::string ContentUrl() const;                        // "contentUrl"; empty when unset
  std::optional<std::string> AnalyticsEndpoint() const;  // "analyticsEndpoint"; none when unset
  Resolution DesignResolution() const;  // "designResolution": [width, height]; 1280x720 unset
  bool ShowScreenLog() const;           // "showScreenLog"; off when unset
  // "parentalGate": an adult's task before anything leaves the application; on when unset.
  bool ParentalGate() const;
  // "contentCacheMegabytes": what the downloaded books may take on the disk; 2048 (2 GB) when
  // unset, and when the value is not a whole number of 1 or more.
  std::uint64_t ContentCacheBytes() const;

  // The value of a top-level key, or the fallback when the key is missing. A value of another
  // type also gives the fallback, with a log line naming the key.
  std::string Text(std::string_view key, std::string_view fallback = {}) const;
  int Int(std::string_view key, int fallback = 0) const;
  bool Bool(std::string_view key, bool fallback = false) const;
  std::vector<std::string> TextList(std::string_view key,
                                    std::vector<std::string> fallback = {}) const;
  // Structured values as they stand; null when the key is missing.
  const nlohmann::json& Value(std::string_view key) const;

  const nlohmann::json::object_t& values() const { return values_; }

 private:
  nlohmann::json::object_t values_;
};

// Design resolutions beyond this on either side are refused.
inline constexpr int kMaxDesignSide = 16384;

inline constexpr int kDefaultContentCacheMegabytes = 2048;

// Settings files larger than this, or nested deeper, are refused.
inline constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;
inline constexpr int kMaxSettingsDepth = 32;

// The shipped file must be a JSON object, else DataError names it; the user file, when it exists,
// is laid over it. A user file that cannot be used is ignored with one log line, and the shipped
// values stand.
Settings LoadSettings(const std::filesystem::path& shipped,
                      const std::optional<std::filesystem::path>& user = std::nullopt);

// Where the user's own settings live: "settings.json" in the config folder.
std::filesystem::path UserSettingsFile(const Folders& folders);

// What the application would not use as a settings file writes it: each known key holding a value
// of another type (a problem), and each key it does not read (kept for other versions).
struct SettingsCheck {
  std::vector<std::string> wrongTypes;  // "showScreenLog: expected true or false"
  std::vector<std::string> unknownKeys;
};
SettingsCheck CheckSettings(const nlohmann::json::object_t& values);

// Lays overlay over base: objects merge key by key, any other value replaces what was there.
void MergeSettings(nlohmann::json& base, const nlohmann::json& overlay);

}  // namespace tales
