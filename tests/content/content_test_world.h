#pragma once
// A running engine with the content components registered, a preference store kept across
// restarts, and the three content services set up against a loopback server that serves a
// test's content folder.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/log.h"
#include "content/addressables_manager.h"
#include "delivery/bundles.h"
#include "delivery/patcher.h"
#include "services/prefs.h"
#include "support/content_site.h"
#include "support/fault_server.h"
#include "support/temp_dir.h"
#include "support/world.h"
#include "ui/screen_log.h"

namespace tales::testing {

// The manager's persistent object with its loading window, as the demo menu carries it.
extern const char* const kManagerObject;

// The entries of an asset bundle holding one scene with a text label.
std::map<std::string, std::string> SceneBundle(const std::string& sceneName,
                                               const std::string& text);

class ContentTest : public ::testing::Test {
 protected:
  // A fresh engine (as after a restart) on the same data folder, the services pointed at `url`.
  void Start();
  // Opens a menu scene holding the manager and `objects` (a JSON list's items, may be empty).
  void OpenMenu(const std::string& objects = "");

  AddressablesManager& Manager();
  // The running engine's services.
  Addressables& AddressableContent();
  AssetBundleCache& BundleCache();
  Patcher& ContentPatcher();
  ScreenLog& OnScreenLog();
  GameObject& Object(const std::string& path);
  bool Active(const std::string& path);
  bool StepUntilLogged(const std::string& line);
  // Whether a line of the log begins with `start` and holds `part`.
  bool LoggedWith(const std::string& start, const std::string& part) const;
  // What the services keep on the disk, as TreeOf gives it.
  std::map<std::string, std::string> Stored() const;

  TempDir siteDir, dataDir;
  ContentSite site{siteDir.path()};
  std::unique_ptr<FaultServer> server = std::make_unique<FaultServer>();
  std::string url = server->Url("/");
  std::chrono::milliseconds readTimeout{30'000};  // of every download the services make
  std::shared_ptr<PreferenceStore> prefs =
      std::make_shared<PreferenceStore>(dataDir / "prefs.json");
  std::optional<World> world;
  LogCapture log;
};

}  // namespace tales::testing
