/*
 * Shows one preview at a time on a board, turns its pages and starts the book. ShowPreview and
 * ShowEventPreview store the names, return to page 1, switch on the matching child of MainBoard
 * and set the play button's action; prevBtn and nextBtn then move through the blocks of
 * currentPreview. A book starts by content key if it has one, otherwise by scene name and link,
 * which is also how event previews start.
 */
#include "catalogue/preview_window.h"

#include <algorithm>

#include "content/addressables_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/while_alive.h"

namespace tales {
namespace {

// Pages count from 1, so the first is the child named "Block1".
std::string PageName(std::int32_t page) {
  return "Block" + std::to_string(page);
}

}  // namespace

void PreviewWindow::Describe(TypeBuilder<PreviewWindow>& type) {
  type.Help("Shows a few pages of a book before it starts, with a play button.")
      .Field("MainBoard", &PreviewWindow::MainBoard)
      .Field("playBtn", &PreviewWindow::playBtn)
      .Field("AssetSceneLoader", &PreviewWindow::AssetSceneLoader)
      .Field("AddressablesManager", &PreviewWindow::AddressablesManager)
      .Method("prevBtn", &PreviewWindow::prevBtn)
      .Method("nextBtn", &PreviewWindow::nextBtn);
}

void PreviewWindow::OnStart() {
  GameObject* manager = engine().Find("AddressablesManager");
  // Left empty when there is no such object; the play button then does nothing for a book with a
  // content key.
  AddressablesManager = manager ? manager->ref() : ObjectRef{};
}

void PreviewWindow::ShowPreview(const LumBook& book) {
  GameObject* play = playBtn.object().get();
  // An inactive book shown earlier may have left the button hidden, so it is switched on before
  // the new book is looked at.
  if (play != nullptr) play->SetActive(true);
  currentName = book.previewName;
  sceneName = book.sceneName;
  currentPage = 1;
  ShowOnlyCurrentPreview();
  if (book.isActive) {
    // The lambda copies the book, so a later tap doesn't depend on the caller's entry still
    // existing.
    if (Button* button = playBtn.get())
      button->ReplaceListeners(
          WhileAlive(*this, [book](PreviewWindow& self) { self.SwitchBookHandler(book); }));
  } else if (play != nullptr) {
    // A book that is not active yet can be looked at but not started.
    play->SetActive(false);
  }
  ShowCurrentPage();
}

void PreviewWindow::ShowEventPreview(const std::string& name, const std::string& scene,
                                     const std::string& assetLink) {
  currentName = name;
  sceneName = scene;
  currentPage = 1;
  ShowOnlyCurrentPreview();
  if (Button* button = playBtn.get())
    button->ReplaceListeners(WhileAlive(*this, [scene, assetLink](PreviewWindow& self) {
      self.SwitchBookEventHandler(scene, assetLink);
    }));
}

void PreviewWindow::ShowOnlyCurrentPreview() {
  // Cleared first, so that a name the board lacks leaves no earlier preview for ShowCurrentPage to
  // page through.
  currentPreview = {};
  GameObject* board = MainBoard.get();
  if (board == nullptr) return;
  for (GameObject* child : board->children())
    child->SetActive(false);
  if (GameObject* preview = board->Child(currentName)) {
    currentPreview = preview->ref();
    preview->SetActive(true);
  }
}

void PreviewWindow::ShowCurrentPage() {
  GameObject* preview = currentPreview.get();
  if (preview == nullptr) return;
  // Every block is switched off before one is switched on, whichever page was showing. Missing
  // blocks are skipped, so a preview with fewer than kPages blocks has blank pages at the gaps.
  for (std::int32_t page = 1; page <= kPages; ++page)
    if (GameObject* block = preview->Child(PageName(page))) block->SetActive(false);
  if (GameObject* block = preview->Child(PageName(currentPage))) block->SetActive(true);
}

void PreviewWindow::prevBtn() {
  currentPage = std::max(currentPage - 1, 1);
  ShowCurrentPage();
}

void PreviewWindow::nextBtn() {
  // Going on from page kPages wraps round to 1, whereas prevBtn stops at page 1.
  currentPage = currentPage + 1 > kPages ? 1 : currentPage + 1;
  ShowCurrentPage();
}

void PreviewWindow::SwitchBookHandler(const LumBook& book) {
  if (book.addressableName.empty()) {
    if (LoadSceneScript* loader = AssetSceneLoader.get())
      loader->LoadFullScene(book.sceneName, book.assetLink);
    return;
  }
  if (GameObject* manager = AddressablesManager.get())
    if (auto* addressables = manager->GetComponent<tales::AddressablesManager>())
      addressables->LoadSceneByName(book.addressableName);
}

void PreviewWindow::SwitchBookEventHandler(const std::string& scene, const std::string& assetLink) {
  if (LoadSceneScript* loader = AssetSceneLoader.get()) loader->LoadFullScene(scene, assetLink);
}

std::string PreviewWindow::DumpState() const {
  // Nothing to report until a preview has been asked for; the name then stays, even after the
  // window is closed.
  if (currentName.empty()) return {};
  return "preview " + currentName + " page " + std::to_string(currentPage);
}

void PreviewWindow::Validate(std::vector<std::string>& problems) const {
  if (!MainBoard) problems.push_back("no MainBoard");
  if (!playBtn) problems.push_back("no playBtn");
  if (!AssetSceneLoader) problems.push_back("no AssetSceneLoader");
}

}  // namespace tales
