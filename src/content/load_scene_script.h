#pragma once
// Books without a content key open the older way: the scene is packed in an asset bundle at its
// own address. The loader downloads the bundle through the versioned bundle cache, with a
// loading screen and a whole-number percentage, reports a failed download or a bundle without
// scenes with a retry button, and opens the scene by name. It sits on a loader object of the
// main menu. LoadSceneScriptOld differs only in Load.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class LoadSceneScript : public Component {
 public:
  bool isLoaded = false;
  std::string androidBandleURL;          // of the latest request, after the folder rewrite
  std::string bandleURL;                 // of the download under way
  std::string currentFolder = "2022-1";  // replaces "2021" in bundle addresses
  std::string currentSceneName;
  std::uint32_t version = 1;  // every LoadScene sets 20
  ObjectRef loadScreen;
  ObjectRef tryAgain;  // its tap calls LoadAgain
  ComponentRef<Text> progress;

  // Operations for the shelf, the preview window and buttons; all return at once.
  void LoadFullScene(const std::string& sceneName, const std::string& bundleUrl);
  void LoadScene(std::string sceneName);
  void LoadAgain();
  void GoToIntroScreen();
  bool IsLoaded() const { return isLoaded; }
  // Through the addressable scene manager here, through the bundle again in the older twin.
  virtual void Load();

  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<LoadSceneScript>& type);

 private:
  Routine DownloadRoutine(std::string sceneName);
};

class LoadSceneScriptOld : public LoadSceneScript {
 public:
  void Load() override;
  static void Describe(TypeBuilder<LoadSceneScriptOld>& type);
};

}  // namespace tales
