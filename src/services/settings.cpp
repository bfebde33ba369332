#include "services/settings.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "base/errors.h"
#include "base/log.h"

namespace tales {
namespace {

std::string ReadBounded(const std::filesystem::path& file) {
  const std::string name = "the settings file " + file.string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    throw DataError(name +
                    (std::filesystem::exists(file, error) ? " is not a file" : " does not exist"));
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError("cannot open " + name);
  // One byte more than allowed tells a file at the limit from a longer one.
  std::string text(kMaxSettingsFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw DataError("cannot read " + name);
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxSettingsFileBytes)
    throw DataError(name + " is larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes");
  return text;
}

nlohmann::json ReadObject(const std::filesystem::path& file) {
  const std::string text = ReadBounded(file);
  const std::string name = "the settings file " + file.string();
  // Copying and merging walk the tree recursively; a bound on the depth bounds the stack.
  const auto limitDepth = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxSettingsDepth)
      throw DataError(name + " is nested deeper than " + std::to_string(kMaxSettingsDepth) +
                      " levels");
    return true;
  };
  nlohmann::json values;
  try {
    values = nlohmann::json::parse(text, limitDepth);
  } catch (const nlohmann::json::exception& error) {
    throw DataError(name + " is not valid JSON: " + error.what());
  }
  if (!values.is_object()) throw DataError(name + " does not hold a JSON object");
  return values;
}

bool IsText(const nlohmann::json& value) {
  return value.is_string();
}

bool IsFlag(const nlohmann::json& value) {
  return value.is_boolean();
}

bool IsTextList(const nlohmann::json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const auto& item) { return item.is_string(); });
}

bool IsDesignSide(const nlohmann::json& number) {
  return number.is_number_integer() && number.get<std::int64_t>() >= 1 &&
         number.get<std::int64_t>() <= kMaxDesignSide;
}

bool IsMegabytes(const nlohmann::json& value) {
  return value.is_number_integer() && value.get<std::int64_t>() >= 1 &&
         value.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

bool IsResolution(const nlohmann::json& value) {
  return value.is_array() && value.size() == 2 && IsDesignSide(value[0]) && IsDesignSide(value[1]);
}

const std::string kResolutionShape =
    "[width, height] of whole numbers from 1 to " + std::to_string(kMaxDesignSide);

struct KnownSetting {
  const char* key;
  bool (*fits)(const nlohmann::json&);
  std::string expected;
};

// Every key the accessors of Settings read.
const std::vector<KnownSetting>& KnownSettings() {
  static const std::vector<KnownSetting> known = {
      {"firstScene", IsText, "a text"},
      {"sortingLayers", IsTextList, "a list of texts"},
      {"privacyPolicyUrl", IsText, "a text"},
      {"storeUrl", IsText, "a text"},
      {"contentUrl", IsText, "a text"},
      {"analyticsEndpoint", IsText, "a text"},
      {"designResolution", IsResolution, kResolutionShape},
      {"showScreenLog", IsFlag, "true or false"},
      {"parentalGate", IsFlag, "true or false"},
      {"contentCacheMegabytes", IsMegabytes, "a whole number of megabytes, 1 or more"},
  };
  return known;
}

void LogWrongType(std::string_view key, std::string_view expected) {
  Log("Setting \"" + std::string(key) + "\" is not " + std::string(expected) +
      "; using the default");
}

}  // namespace

std::string Settings::FirstScene() const {
  return Text("firstScene");
}

std::optional<std::vector<std::string>> Settings::SortingLayers() const {
  if (Value("sortingLayers").is_null()) return std::nullopt;
  // A value of another type is logged; it and an empty list leave the engine's layers.
  std::vector<std::string> layers = TextList("sortingLayers", {});
  if (layers.empty()) return std::nullopt;
  return layers;
}

std::string Settings::PrivacyPolicyUrl() const {
  return Text("privacyPolicyUrl");
}

std::string Settings::StoreUrl() const {
  return Text("storeUrl");
}

std::string Settings::ContentUrl() const {
  return Text("contentUrl");
}

std::optional<std::string> Settings::AnalyticsEndpoint() const {
  std::string endpoint = Text("analyticsEndpoint");
  if (endpoint.empty()) return std::nullopt;
  return endpoint;
}

bool Settings::ShowScreenLog() const {
  return Bool("showScreenLog");
}

bool Settings::ParentalGate() const {
  return Bool("parentalGate", true);
}

std::uint64_t Settings::ContentCacheBytes() const {
  int megabytes = Int("contentCacheMegabytes", kDefaultContentCacheMegabytes);
  if (megabytes < 1) {
    LogWrongType("contentCacheMegabytes", "1 or more");
    megabytes = kDefaultContentCacheMegabytes;
  }
  return static_cast<std::uint64_t>(megabytes) << 20;
}

Resolution Settings::DesignResolution() const {
  const auto& value = Value("designResolution");
  if (value.is_null()) return {};
  if (IsResolution(value)) return {value[0].get<int>(), value[1].get<int>()};
  LogWrongType("designResolution", kResolutionShape);
  return {};
}

std::string Settings::Text(std::string_view key, std::string_view fallback) const {
  const auto& value = Value(key);
  if (value.is_string()) return value.get<std::string>();
  if (!value.is_null()) LogWrongType(key, "a text");
  return std::string(fallback);
}

int Settings::Int(std::string_view key, int fallback) const {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  const auto& value = Value(key);
  if (value.is_number_unsigned()) {
    if (const auto number = value.get<std::uint64_t>(); number <= std::uint64_t{kMax})
      return static_cast<int>(number);
  } else if (value.is_number_integer()) {
    if (const auto number = value.get<std::int64_t>(); number >= kMin && number <= kMax)
      return static_cast<int>(number);
  }
  if (!value.is_null()) LogWrongType(key, "a whole number within range");
  return fallback;
}

bool Settings::Bool(std::string_view key, bool fallback) const {
  const auto& value = Value(key);
  if (value.is_boolean()) return value.get<bool>();
  if (!value.is_null()) LogWrongType(key, "true or false");
  return fallback;
}

std::vector<std::string> Settings::TextList(std::string_view key,
                                            std::vector<std::string> fallback) const {
  const auto& value = Value(key);
  if (value.is_null()) return fallback;
  if (value.is_array()) {
    std::vector<std::string> list;
    for (const auto& item : value) {
      if (!item.is_string()) break;
      list.push_back(item.get<std::string>());
    }
    if (list.size() == value.size()) return list;
  }
  LogWrongType(key, "a list of texts");
  return fallback;
}

const nlohmann::json& Settings::Value(std::string_view key) const {
  static const nlohmann::json missing;
  const auto found = values_.find(key);
  return found == values_.end() ? missing : found->second;
}

Settings LoadSettings(const std::filesystem::path& shipped,
                      const std::optional<std::filesystem::path>& user) {
  nlohmann::json values = ReadObject(shipped);
  std::error_code ignored;
  if (user && std::filesystem::exists(*user, ignored)) {
    try {
      MergeSettings(values, ReadObject(*user));
    } catch (const DataError& error) {
      Log(std::string("Ignoring the user settings: ") + error.what());
    }
  }
  return Settings(std::move(values.get_ref<nlohmann::json::object_t&>()));
}

SettingsCheck CheckSettings(const nlohmann::json::object_t& values) {
  SettingsCheck check;
  for (const auto& [key, value] : values) {
    const std::string& name = key;
    auto known = std::find_if(KnownSettings().begin(), KnownSettings().end(),
                              [&](const KnownSetting& setting) { return setting.key == name; });
    if (known == KnownSettings().end())
      check.unknownKeys.push_back(key);
    else if (!known->fits(value))
      check.wrongTypes.push_back(key + ": expected " + known->expected);
  }
  return check;
}

std::filesystem::path UserSettingsFile(const Folders& folders) {
  return folders.config / "settings.json";
}

void MergeSettings(nlohmann::json& base, const nlohmann::json& overlay) {
  if (!base.is_object() || !overlay.is_object()) {
    base = overlay;
    return;
  }
  for (const auto& [key, value] : overlay.items())
    MergeSettings(base[key], value);
}

}  // namespace tales
