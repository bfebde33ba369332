/*
 * Turns the text of a content catalogue into a map from key to scene and bundle list, or throws
 * DataError at the first thing it cannot use. The parse goes from the root down: format, keys,
 * then each key's scene and bundles. The helpers take the path read so far as `where`, so an error
 * deep inside tells where it lies. A caller gets a whole Catalogue or none, since nothing is
 * returned until all keys have passed.
 */
#include "delivery/content_catalog.h"

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "base/json_depth.h"
#include "delivery/net/zip_archive.h"

namespace tales::addressables {
namespace {

using Json = nlohmann::json;

const Json& Member(const Json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) throw DataError(where + ": no " + name);
  return *it;
}

std::string Text(const Json& object, const char* name, const std::string& where) {
  const Json& value = Member(object, name, where);
  // The type is checked first, because get_ref throws nlohmann's own exception, not DataError, on
  // a value that is not a string. The length is counted in bytes.
  if (!value.is_string() || value.get_ref<const std::string&>().empty() ||
      value.get_ref<const std::string&>().size() > kMaxTextLength)
    throw DataError(where + "." + name + ": expected a text");
  return value.get<std::string>();
}

KeyInfo ReadKey(const Json& data, const std::string& where) {
  if (!data.is_object()) throw DataError(where + ": expected an object");
  KeyInfo key;
  const Json& scene = Member(data, "scene", where);
  if (!scene.is_object()) throw DataError(where + ".scene: expected an object");
  key.sceneName = Text(scene, "name", where + ".scene");
  key.scenePath = Text(scene, "path", where + ".scene");
  key.sceneFile = Text(scene, "file", where + ".scene");
  if (!net::IsSafeEntryName(key.sceneFile) || !key.sceneFile.ends_with(".json"))
    throw DataError(where + ".scene.file: expected a .json file inside the bundle");
  const Json& bundles = Member(data, "bundles", where);
  if (!bundles.is_array() || bundles.empty() || bundles.size() > kMaxBundlesPerKey)
    throw DataError(where + ".bundles: expected a list of 1 to " +
                    std::to_string(kMaxBundlesPerKey) + " bundles");
  for (std::size_t i = 0; i < bundles.size(); ++i) {
    try {
      key.bundles.push_back(net::ReadRemoteFile(bundles[i]));
    } catch (const DataError& error) {
      // Puts the place before the inner message: a fault in the second bundle of key K starts with
      // "keys.K.bundles[1].".
      throw DataError(where + ".bundles[" + std::to_string(i) + "]." + error.what());
    }
  }
  return key;
}

}  // namespace

Catalogue ParseCatalogue(std::string_view text) {
  Json root = Json::parse(text, JsonDepthLimit(""), false);
  // Exceptions are off in the parse, so a syntax error arrives here as a discarded value.
  if (root.is_discarded()) throw DataError("not valid JSON");
  if (!root.is_object()) throw DataError("expected an object");
  const Json& format = Member(root, "format", "catalogue");
  if (format != 1) throw DataError("format: expected 1");
  const Json& keys = Member(root, "keys", "catalogue");
  if (!keys.is_object() || keys.size() > kMaxKeys)
    throw DataError("keys: expected an object of at most " + std::to_string(kMaxKeys) + " keys");
  Catalogue catalogue;
  for (const auto& [name, data] : keys.items()) {
    if (name.empty() || name.size() > kMaxTextLength) throw DataError("keys: unusable key");
    catalogue.keys.emplace(name, ReadKey(data, "keys." + name));
  }
  return catalogue;
}

}  // namespace tales::addressables
