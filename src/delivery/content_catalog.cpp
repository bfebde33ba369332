#include "delivery/content_catalog.h"

#include <nlohmann/json.hpp>

#include "delivery/net/zip_archive.h"

namespace tales::addressables {
namespace {

using Json = nlohmann::json;

struct Invalid {
  std::string what;
};

const Json& Member(const Json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) throw Invalid{where + ": no " + name};
  return *it;
}

std::string Text(const Json& object, const char* name, const std::string& where) {
  const Json& value = Member(object, name, where);
  if (!value.is_string() || value.get_ref<const std::string&>().empty() ||
      value.get_ref<const std::string&>().size() > kMaxTextLength)
    throw Invalid{where + "." + name + ": expected a text"};
  return value.get<std::string>();
}

KeyInfo ReadKey(const Json& data, const std::string& where) {
  if (!data.is_object()) throw Invalid{where + ": expected an object"};
  KeyInfo key;
  const Json& scene = Member(data, "scene", where);
  if (!scene.is_object()) throw Invalid{where + ".scene: expected an object"};
  key.sceneName = Text(scene, "name", where + ".scene");
  key.scenePath = Text(scene, "path", where + ".scene");
  key.sceneFile = Text(scene, "file", where + ".scene");
  if (!net::IsSafeEntryName(key.sceneFile) || !key.sceneFile.ends_with(".json"))
    throw Invalid{where + ".scene.file: expected a .json file inside the bundle"};
  const Json& bundles = Member(data, "bundles", where);
  if (!bundles.is_array() || bundles.empty() || bundles.size() > kMaxBundlesPerKey)
    throw Invalid{where + ".bundles: expected a list of 1 to " + std::to_string(kMaxBundlesPerKey) +
                  " bundles"};
  for (std::size_t i = 0; i < bundles.size(); ++i) {
    std::string error;
    auto bundle = net::ReadRemoteFile(bundles[i], &error);
    if (!bundle) throw Invalid{where + ".bundles[" + std::to_string(i) + "]." + error};
    key.bundles.push_back(std::move(*bundle));
  }
  return key;
}

}  // namespace

std::optional<Catalogue> ParseCatalogue(std::string_view text, std::string* error) {
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    *error = "not valid JSON";
    return std::nullopt;
  }
  try {
    if (!root.is_object()) throw Invalid{"expected an object"};
    const Json& format = Member(root, "format", "catalogue");
    if (format != 1) throw Invalid{"format: expected 1"};
    const Json& keys = Member(root, "keys", "catalogue");
    if (!keys.is_object() || keys.size() > kMaxKeys)
      throw Invalid{"keys: expected an object of at most " + std::to_string(kMaxKeys) + " keys"};
    Catalogue catalogue;
    for (const auto& [name, data] : keys.items()) {
      if (name.empty() || name.size() > kMaxTextLength) throw Invalid{"keys: unusable key"};
      catalogue.keys.emplace(name, ReadKey(data, "keys." + name));
    }
    return catalogue;
  } catch (const Invalid& invalid) {
    *error = invalid.what;
    return std::nullopt;
  }
}

}  // namespace tales::addressables
