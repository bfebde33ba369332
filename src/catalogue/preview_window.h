#pragma once
// The preview of a book before it is started: up to three pages of pictures, leafed through with
// a previous and a next button (after the third page comes the first again), and a play button
// that starts the book by its content key or by its scene name and bundle link. The event
// preview of a masterclass always starts through the bundle loader.

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/lum_book.h"
#include "content/load_scene_script.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class PreviewWindow : public Component {
 public:
  static constexpr std::int32_t kPages = 3;

  // One child per preview, named by the entry's previewName, each with the pages "Block1",
  // "Block2" and "Block3".
  ObjectRef MainBoard;
  ComponentRef<Button> playBtn;
  ComponentRef<LoadSceneScript> AssetSceneLoader;
  ObjectRef AddressablesManager;  // looked up by name at start
  std::int32_t currentPage = 1;
  ObjectRef currentPreview;
  std::string currentName;
  std::string sceneName;

  void ShowPreview(const LumBook& book);
  void ShowEventPreview(const std::string& name, const std::string& scene,
                        const std::string& assetLink);
  void prevBtn();
  void nextBtn();
  // The play button's actions.
  void SwitchBookHandler(const LumBook& book);
  void SwitchBookEventHandler(const std::string& scene, const std::string& assetLink);

  void OnStart() override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<PreviewWindow>& type);

 private:
  // Shows the preview named currentName on the board and hides every other.
  void ShowOnlyCurrentPreview();
  void ShowCurrentPage();
};

}  // namespace tales
