#pragma once
// The long-lived manager that turns a content key into an open content scene: it asks how much
// must be downloaded, shows its loading window with a bar and a percentage while the content
// downloads, offers retry and close when something fails, and opens the scene in place of
// everything open. Only the latest request may open its scene. It lives on a persistent object
// named "AddressablesManager"; the loading window is a part of that object. The percentage under
// the bar reads the bar's own value, so the two always agree; a failure shows only itself: the
// loading label and the bar give way to the no-connection message, with a line for the parent
// when the device has no room left for the book.

#include <cstdint>
#include <string>

#include "delivery/addressables.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class AddressablesManager : public Component {
 public:
  // The one live manager of `engine`: the first one that started there and is still alive.
  static AddressablesManager* instance(const Engine& engine);

  std::string _sceneName;           // key of the latest request
  std::string currentLoadingScene;  // key still allowed to open its scene; "" after CloseWindow
  SceneInfo handle;                 // the last scene opened, for UnloadScene
  ObjectRef window;                 // the loading window, a child of this object
  ComponentRef<Text> progressText;  // the percentage, or the no-connection message
  ComponentRef<Slider> slider;      // the bar
  ObjectRef tryAgain;               // its tap calls TryAgain
  ObjectRef closeBtn;               // its tap calls CloseWindow
  ComponentRef<Text> loadingText;
  ComponentRef<Text> tryAgainText;
  ComponentRef<Text> noRoomText;  // optional: the parent's line when the device is full
  std::string noConnectionText;
  float targetProgress = 0;
  float fillSpeed = 0.5f;  // bar units per second of scaled time
  bool isLoadScreenShow = false;
  bool isFailureShown = false;  // the window shows a failure rather than the bar

  // All return at once; the work goes on across later frames.
  void LoadSceneByName(std::string key);
  void TryAgain();
  void CloseWindow();
  Routine UnloadScene();

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<AddressablesManager>& type);

 private:
  struct Shared {
    AddressablesManager* instance = nullptr;
  };
  static Shared& shared(const Engine& engine);

  void SizeAnswered(const ContentResult<std::int64_t>& size, const std::string& key);
  Routine DownloadRoutine(std::string key);
  void DownloadEnded(const ContentOperation& download, const std::string& key);
  void SceneLoadEnded(const ContentResult<SceneInfo>& load);
  void ShowFailure(bool noRoom);
  // Shows the loading label and the bar again, for a request whose window is shown afresh.
  void ShowLoading();
  void WriteBothLogs(const std::string& line);
};

// The active object of that name, for components that hand it content keys; none when absent.
ObjectRef FindAddressablesManager(const Engine& engine);

}  // namespace tales
