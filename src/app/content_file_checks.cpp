/*
 * Checks a content folder's settings file and a bundle's asset list, adding what it finds to the
 * report instead of throwing. Both checks start with ReadJson and stop quietly on null, since the
 * reason is already reported. The bundle check then goes through the assets one by one, so that a
 * bad one does not hide problems in the next.
 */
#include "app/content_file_checks.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/json_depth.h"
#include "engine/scene_loader.h"
#include "services/settings.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The file's JSON, or null after a problem saying why it has none.
json ReadJson(const fs::path& file, ValidationReport& report) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    report.Problem(file.string() + ": cannot be read");
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    // The depth limit goes in as the parser's callback, so it acts while the text is being parsed
    // and not on a finished tree.
    return json::parse(text.str(), JsonDepthLimit(file.string()));
  } catch (const json::exception& e) {
    report.Problem(file.string() + ": not valid JSON: " + e.what());
  } catch (const DataError& e) {
    report.Problem(e.what());
  }
  return nullptr;
}

// A path a bundle writes, inside its folder; "" after a problem.
std::string FileInside(const fs::path& folder, const json& value, const std::string& where,
                       ValidationReport& report) {
  if (!value.is_string()) {
    report.Problem(where + ": expected a path inside the bundle's folder");
    return "";
  }
  // Judged by its parts alone, without asking the disk: "art/../sun.png" is refused for its ".."
  // although it would end up inside the folder.
  fs::path relative = value.get<std::string>();
  bool escapes =
      relative.empty() || relative.is_absolute() ||
      std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
  if (escapes) {
    report.Problem(where + ": " + relative.string() + " is not a path inside the bundle's folder");
    return "";
  }
  // Reached after the path has passed the checks above, so nothing outside the folder's own path
  // is looked up for an absolute or ".." path.
  if (!fs::is_regular_file(folder / relative)) {
    report.Problem(where + ": no file " + relative.string());
    return "";
  }
  return relative.string();
}

void CheckAsset(const fs::path& folder, const std::string& name, const json& data,
                const std::string& where, ValidationReport& report) {
  // Exactly one key is allowed, so an asset with both a sprite and a sound is refused, as is one
  // with an extra field.
  if (!data.is_object() || data.size() != 1 ||
      (!data.contains("sprite") && !data.contains("sound"))) {
    report.Problem(where + ": expected {\"sprite\": {...}} or {\"sound\": \"FILE\"}");
    return;
  }
  if (auto sound = data.find("sound"); sound != data.end()) {
    FileInside(folder, *sound, where + ".sound", report);
    return;
  }
  const json& sprite = data["sprite"];
  // The sprite that is read is thrown away; the call is made for the DataError it throws on bad
  // data, the same reader's rules thus applying here.
  try {
    ReadSprite(name, sprite, folder);
  } catch (const DataError& e) {
    report.Problem(JoinPlace(where + ".sprite", e.what()));
    return;
  }
  // A sprite may have no "file" field, so the path is checked just when there is one.
  if (sprite.contains("file")) FileInside(folder, sprite["file"], where + ".sprite.file", report);
}

}  // namespace

void CheckSettingsFile(const fs::path& file, ValidationReport& report) {
  json values = ReadJson(file, report);
  if (values.is_null()) return;
  if (!values.is_object()) {
    report.Problem(file.string() + ": expected an object of settings");
    return;
  }
  // get_ref gives the object without copying it, and throws for another type, so the is_object
  // test must come first.
  SettingsCheck check = CheckSettings(values.get_ref<const json::object_t&>());
  for (const std::string& problem : check.wrongTypes)
    report.Problem(file.string() + ": " + problem);
  for (const std::string& key : check.unknownKeys)
    report.Warning(file.string() + ": " + key + ": not a setting this version reads");
}

void CheckBundleList(const fs::path& file, ValidationReport& report) {
  json list = ReadJson(file, report);
  if (list.is_null()) return;
  const std::string expected = "expected {\"assets\": {NAME: {\"sprite\": ...}, ...}}";
  if (!list.is_object()) {
    report.Problem(file.string() + ": " + expected);
    return;
  }
  // An unknown field does not end the check; the assets are still examined.
  for (const auto& [key, value] : list.items())
    if (key != "assets") report.Problem(file.string() + ": unknown field " + key);
  auto assets = list.find("assets");
  if (assets == list.end() || !assets->is_object()) {
    report.Problem(file.string() + ": assets: " + expected);
    return;
  }
  for (const auto& [name, data] : assets->items())
    CheckAsset(file.parent_path(), name, data, file.string() + ": assets." + name, report);
}

}  // namespace tales::app
