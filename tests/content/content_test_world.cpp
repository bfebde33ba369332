/*
 * Builds the engine the content tests run in and lets them drive and inspect it. Start replaces
 * the world with one whose services work on the test's data folder, OpenMenu loads a scene holding
 * the manager, and the accessors reach services and objects through that world, so Start has to
 * come first. What the services wrote to the disk outlives a second Start.
 */
#include "content/content_test_world.h"

#include <algorithm>

#include "content/content_types.h"
#include "delivery/addressables.h"
#include "delivery/bundles.h"
#include "delivery/patcher.h"
#include "engine/engine.h"
#include "support/object_path.h"

namespace tales::testing {

// The component's paths have to match the names in the tree below, and both buttons reach the
// manager by object and method name. Window, NoRoom, TryAgain and Close start inactive, so a test
// that finds one active knows it was switched on after loading.
const char* const kManagerObject = R"(
  {"name": "AddressablesManager",
   "components": [{"type": "AddressablesManager",
     "window": "AddressablesManager/Window", "progressText": "AddressablesManager/Window/Progress",
     "slider": "AddressablesManager/Window/Bar", "tryAgain": "AddressablesManager/Window/TryAgain",
     "closeBtn": "AddressablesManager/Window/Close",
     "loadingText": "AddressablesManager/Window/Loading",
     "tryAgainText": "AddressablesManager/Window/TryAgain/Caption",
     "noRoomText": "AddressablesManager/Window/NoRoom"}],
   "children": [{"name": "Window", "active": false, "children": [
     {"name": "Loading", "components": [{"type": "Text"}]},
     {"name": "Bar", "components": [{"type": "Slider"}]},
     {"name": "Progress", "components": [{"type": "Text"}]},
     {"name": "NoRoom", "active": false, "components": [{"type": "Text"}]},
     {"name": "TryAgain", "active": false,
      "components": [{"type": "Button",
                      "onClick": [{"target": "AddressablesManager", "method": "TryAgain"}]}],
      "children": [{"name": "Caption", "components": [{"type": "Text"}]}]},
     {"name": "Close", "active": false,
      "components": [{"type": "Button",
                      "onClick": [{"target": "AddressablesManager", "method": "CloseWindow"}]}]}
   ]}]})";

std::map<std::string, std::string> SceneBundle(const std::string& sceneName,
                                               const std::string& text) {
  // The braces after "scenes" make a list of one object. For "Repka" its file is "Repka.json",
  // which must also name the second entry returned below.
  nlohmann::json list = {{"format", 1},
                         {"scenes",
                          {{{"name", sceneName},
                            {"path", "Bundles/" + sceneName + "/" + sceneName},
                            {"file", sceneName + ".json"}}}},
                         {"assets", nlohmann::json::object()}};
  return {{"bundle.json", list.dump()}, {sceneName + ".json", LabelScene(sceneName, text)}};
}

void ContentTest::Start() {
  // The old world ends before its successor is set up over the same folders. `url` and
  // `readTimeout` are read below, so a test must change them before calling Start.
  world.reset();
  AddressablesSettings addressables;
  addressables.server.url = url;
  addressables.server.readTimeout = readTimeout;
  addressables.cacheFolder = dataDir / "cache" / "addressables";
  BundleCacheSettings bundles;
  bundles.server.url = url;
  bundles.server.readTimeout = readTimeout;
  bundles.cacheFolder = dataDir / "cache" / "bundles";
  PatcherSettings patcher;
  patcher.server.url = url;
  patcher.server.readTimeout = readTimeout;
  patcher.installFolder = dataDir / "data" / "packages";
  patcher.downloadFolder = dataDir / "cache" / "packages";
  Services services;
  services.Add(prefs)
      .Make<Addressables>(addressables)
      .Make<AssetBundleCache>(bundles)
      .Make<Patcher>(patcher);
  world.emplace(std::move(services));
  RegisterContentTypes();
}

void ContentTest::OpenMenu(const std::string& objects) {
  std::string list = kManagerObject;
  if (!objects.empty()) list += "," + objects;
  world->LoadScene("Menu", R"({"objects": [)" + list + "]}");
  world->Step();
}

// The reference points into the current world and dangles after the next Start.
AddressablesManager& ContentTest::Manager() {
  return *Object("AddressablesManager").GetComponent<AddressablesManager>();
}

Addressables& ContentTest::AddressableContent() {
  return world->engine.Service<Addressables>();
}

AssetBundleCache& ContentTest::BundleCache() {
  return world->engine.Service<AssetBundleCache>();
}

Patcher& ContentTest::ContentPatcher() {
  return world->engine.Service<Patcher>();
}

ScreenLog& ContentTest::OnScreenLog() {
  return world->engine.Service<ScreenLog>();
}

GameObject& ContentTest::Object(const std::string& path) {
  return ObjectAt(world->engine, path);
}

bool ContentTest::Active(const std::string& path) {
  return ActiveAt(world->engine, path);
}

// Lines logged before the call count too, so waiting for a line to come again needs log.Clear()
// first.
bool ContentTest::StepUntilLogged(const std::string& line) {
  return world->StepUntil([&] { return log.Contains(line); });
}

bool ContentTest::LoggedWith(const std::string& start, const std::string& part) const {
  return std::any_of(log.lines().begin(), log.lines().end(), [&](const std::string& line) {
    return line.starts_with(start) && line.find(part) != std::string::npos;
  });
}

std::map<std::string, std::string> ContentTest::Stored() const {
  std::map<std::string, std::string> stored;
  // The folder's name goes in front so that files of the same name under both stay apart;
  // prefs.json lies beside them and is left out.
  for (const char* folder : {"cache", "data"})
    for (auto& [name, bytes] : TreeOf(dataDir / folder))
      stored[std::string(folder) + "/" + name] = std::move(bytes);
  return stored;
}

}  // namespace tales::testing
