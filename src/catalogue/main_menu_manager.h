#pragma once
// The main menu's controller. At start it keeps the catalogue entries that may be shown in the
// stored language and puts them on two shelves: entries that are not games on the first, games
// on the second, with empty places after the entries of `books` so that the later lists begin
// at a multiple of three. It draws each shelf page by page into six cover slots, with the
// "soon" and "masterclass" markers and a tap action per slot: open the entry's preview, or
// start its content scene by content key or by scene name and bundle link.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/lum_book.h"
#include "catalogue/preview_window.h"
#include "content/load_scene_script.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "localisation/language.h"

namespace tales {

class MainMenuManager : public Component {
 public:
  static constexpr std::size_t kSlotsPerPage = 6;

  ObjectRef myBooksCanvas;
  ObjectRef vipBooksCanvas;
  ComponentRef<PreviewWindow> previewWindow;
  ComponentRef<PreviewWindow> previewEventWindow;
  ComponentRef<LoadSceneScript> AssetSceneLoader;
  ObjectRef AddressablesManager;  // looked up by name at start
  std::vector<LumBook> books;
  std::vector<LumBook> games;
  std::vector<LumBook> videos;
  std::vector<ObjectRef> myBooks;   // the first shelf's six slots
  std::vector<ObjectRef> vipBooks;  // the second shelf's six slots
  // The shelves; nullptr is an empty place. They point into the three lists above.
  std::vector<LumBook*> allMyBooks;
  std::vector<LumBook*> allVipBooks;
  std::int32_t currentMyBookPage = 0;
  std::int32_t currentVipBookPage = 0;
  // Scene names of opened books; a game entry named here becomes active. Nothing adds to it.
  std::vector<std::string> openedBooks;
  StoredLanguage currentLang;

  void UpdateBooks();
  void MyBookPageUp();
  void MyBookPageDown();
  void VipBookPageUp();
  void VipBookPageDown();
  // The tap action of a cover.
  void SwitchBookHandler(const LumBook& book);
  void ShowMyBooks();
  void CloseMyBooks();
  void ShowVipBooks();
  void CloseVipBooks();
  void ClosePreview();
  void CloseEventPreview();

  void OnStart() override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<MainMenuManager>& type);

 private:
  bool Shown(const LumBook& book) const;
  // Appends the entry to its shelf; true for the second shelf.
  bool Place(LumBook& book);
  void DrawShelf(const std::vector<LumBook*>& shelf, std::int32_t page,
                 const std::vector<ObjectRef>& slots, bool previewsOfInactive);
};

}  // namespace tales
