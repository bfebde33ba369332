/*
 * Sorts the catalogue entries onto two shelves at start and redraws both whenever a page changes.
 * OnStart filters, places and pads the entries; UpdateBooks blanks the slots and has DrawShelf
 * fill them from the current pages. A tap on a cover reaches SwitchBookHandler, which opens a
 * preview window or starts the scene. The shelves hold pointers into `books`, `games` and
 * `videos`, so those lists must not grow, shrink or be reassigned once OnStart has run.
 */
#include "catalogue/main_menu_manager.h"

#include <algorithm>

#include "base/log.h"
#include "content/addressables_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/while_alive.h"
#include "services/prefs.h"
#include "ui/widgets.h"

namespace tales {
namespace {

constexpr const char* kSoonMarker = "soon";
constexpr const char* kMasterclassMarker = "masterclass";

// A slot without a child of that name is skipped here; Validate is where the missing marker gets
// reported.
void SetChildActive(GameObject& slot, const char* child, bool active) {
  if (GameObject* marker = slot.Child(child)) marker->SetActive(active);
}

// Each shelf's entries of `books` are followed by empty places up to a multiple of three.
void PadToThree(std::vector<LumBook*>& shelf, int count) {
  // The outer % 3 keeps a full row from gaining three more places: 4 entries give (3 - 1) % 3 = 2,
  // while 6 give (3 - 0) % 3 = 0.
  const int places = (3 - count % 3) % 3;
  shelf.insert(shelf.end(), places, nullptr);
}

// Another page exists while the shelf holds positions beyond this one.
bool HasPageAfter(std::int32_t page, std::size_t positions) {
  // Widened to 64 bits so that a large page number can't overflow. The sixes are the slots of a
  // page and must agree with kSlotsPerPage. With 13 positions, page 1 has a successor (12 < 13)
  // and page 2 has none, as 18 < 13 is false.
  return static_cast<std::int64_t>(page) * 6 + 6 < static_cast<std::int64_t>(positions);
}

}  // namespace

void MainMenuManager::Describe(TypeBuilder<MainMenuManager>& type) {
  type.Help("The main menu: puts the catalogue entries on shelves of covers.")
      .Field("myBooksCanvas", &MainMenuManager::myBooksCanvas)
      .Field("vipBooksCanvas", &MainMenuManager::vipBooksCanvas)
      .Field("previewWindow", &MainMenuManager::previewWindow)
      .Field("previewEventWindow", &MainMenuManager::previewEventWindow)
      .Field("AssetSceneLoader", &MainMenuManager::AssetSceneLoader)
      .Field("AddressablesManager", &MainMenuManager::AddressablesManager)
      .Field("books", &MainMenuManager::books)
      .Field("games", &MainMenuManager::games)
      .Field("videos", &MainMenuManager::videos)
      .Field("myBooks", &MainMenuManager::myBooks)
      .Field("vipBooks", &MainMenuManager::vipBooks)
      .Field("currentMyBookPage", &MainMenuManager::currentMyBookPage)
      .Field("currentVipBookPage", &MainMenuManager::currentVipBookPage)
      .Method("UpdateBooks", &MainMenuManager::UpdateBooks)
      .Method("MyBookPageUp", &MainMenuManager::MyBookPageUp)
      .Method("MyBookPageDown", &MainMenuManager::MyBookPageDown)
      .Method("VipBookPageUp", &MainMenuManager::VipBookPageUp)
      .Method("VipBookPageDown", &MainMenuManager::VipBookPageDown)
      .Method("ShowMyBooks", &MainMenuManager::ShowMyBooks)
      .Method("CloseMyBooks", &MainMenuManager::CloseMyBooks)
      .Method("ShowVipBooks", &MainMenuManager::ShowVipBooks)
      .Method("CloseVipBooks", &MainMenuManager::CloseVipBooks)
      .Method("ClosePreview", &MainMenuManager::ClosePreview)
      .Method("CloseEventPreview", &MainMenuManager::CloseEventPreview);
}

void MainMenuManager::OnStart() {
  // Has to come before the entries are sorted: Shown compares its code with the languages an entry
  // is hidden in, and DrawShelf picks the cover by it.
  currentLang = ReadStoredLanguage(engine().Service<PreferenceStore>());
  AddressablesManager = FindAddressablesManager(engine());
  // Emptied first because Place and PadToThree only append.
  allMyBooks.clear();
  allVipBooks.clear();
  openedBooks.clear();
  for (ObjectRef slot : myBooks)
    SetActive(slot, false);
  for (ObjectRef slot : vipBooks)
    SetActive(slot, false);

  // Place tells which shelf an entry went to, so entries are counted per shelf and each shelf gets
  // its own padding.
  int myCount = 0;
  int vipCount = 0;
  for (LumBook& book : books)
    if (Shown(book)) ++(Place(book) ? vipCount : myCount);
  // The padding must go in before `games` and `videos` are placed. With 4 entries on a shelf, two
  // nullptrs follow, and the next entry placed there lands at index 6, the first slot of page 1.
  PadToThree(allMyBooks, myCount);
  PadToThree(allVipBooks, vipCount);
  for (auto* list : {&games, &videos})
    for (LumBook& book : *list)
      if (Shown(book)) Place(book);

  UpdateBooks();
}

// An entry with no listed languages is hidden in none, since none_of is true for an empty list.
// Codes are compared exactly, case included.
bool MainMenuManager::Shown(const LumBook& book) const {
  if (book.isHidden) return false;
  return std::none_of(book.hideInLanguages.begin(), book.hideInLanguages.end(),
                      [this](const std::string& lang) { return lang == currentLang.code; });
}

// Stores the address of its argument, so callers must pass an element of the member lists, not a
// copy.
bool MainMenuManager::Place(LumBook& book) {
  if (!book.isGameBook) {
    allMyBooks.push_back(&book);
    return false;
  }
  if (std::find(openedBooks.begin(), openedBooks.end(), book.sceneName) != openedBooks.end())
    book.isActive = true;
  allVipBooks.push_back(&book);
  return true;
}

void MainMenuManager::UpdateBooks() {
  // DrawShelf only touches the slots it fills, so everything is switched off first. Otherwise a
  // short last page would keep covers and markers from the page shown before.
  for (const auto* slots : {&myBooks, &vipBooks}) {
    for (ObjectRef ref : *slots) {
      if (GameObject* slot = ref.get()) {
        SetChildActive(*slot, kMasterclassMarker, false);
        SetChildActive(*slot, kSoonMarker, false);
        slot->SetActive(false);
      }
    }
  }
  // The last argument decides about inactive entries that have a preview: on the second shelf a
  // tap opens it, on the first they get no action.
  DrawShelf(allMyBooks, currentMyBookPage, myBooks, false);
  DrawShelf(allVipBooks, currentVipBookPage, vipBooks, true);
}

void MainMenuManager::DrawShelf(const std::vector<LumBook*>& shelf, std::int32_t page,
                                const std::vector<ObjectRef>& slots, bool previewsOfInactive) {
  // A negative page is drawn as page 0. Pages count from 0, so page 2 begins at position 2 * 6 =
  // 12.
  const std::size_t first = static_cast<std::size_t>(std::max(page, 0)) * kSlotsPerPage;
  // Keeps the loop inside a slot list shorter than a page, which Validate reports but does not
  // prevent.
  const std::size_t shown = std::min(kSlotsPerPage, slots.size());
  const bool english = currentLang.language == Language::English;
  for (std::size_t i = 0; i < shown && first + i < shelf.size(); ++i) {
    const LumBook* book = shelf[first + i];
    GameObject* slot = slots[i].get();
    // A nullptr entry is padding; its slot stays off, as UpdateBooks left it, and leaves a gap in
    // the row.
    if (book == nullptr || slot == nullptr) continue;
    if (Image* cover = slot->GetComponent<Image>())
      cover->sprite = english ? book->m_SpriteEn : book->m_Sprite;
    if (Button* button = slot->GetComponent<Button>()) {
      if (book->isActive || (previewsOfInactive && book->HasPreview())) {
        // A copy: the slot keeps its action however the shelf is paged later.
        button->ReplaceListeners(WhileAlive(
            *this, [entry = *book](MainMenuManager& self) { self.SwitchBookHandler(entry); }));
      } else {
        // Slots are shared by all pages, so without this a tap would still run the action of an
        // entry drawn here earlier.
        button->RemoveAllListeners();
      }
    }
    // The two markers are independent: an inactive masterclass shows both.
    if (!book->isActive) SetChildActive(*slot, kSoonMarker, true);
    if (book->IsMasterclass()) SetChildActive(*slot, kMasterclassMarker, true);
    slot->SetActive(true);
  }
}

// Up means back towards page 0, where it stops without redrawing.
void MainMenuManager::MyBookPageUp() {
  if (currentMyBookPage <= 0) return;
  --currentMyBookPage;
  UpdateBooks();
}

// Padding counts as positions but never adds a page of its own: it only fills up to a multiple of
// 3, and pages end at multiples of 6.
void MainMenuManager::MyBookPageDown() {
  if (!HasPageAfter(currentMyBookPage, allMyBooks.size())) return;
  ++currentMyBookPage;
  UpdateBooks();
}

void MainMenuManager::VipBookPageUp() {
  Log("VipBookPageUp");
  if (currentVipBookPage <= 0) return;
  --currentVipBookPage;
  UpdateBooks();
}

void MainMenuManager::VipBookPageDown() {
  Log("VipBookPageDown");
  if (!HasPageAfter(currentVipBookPage, allVipBooks.size())) return;
  ++currentVipBookPage;
  UpdateBooks();
}

// A preview takes precedence over starting: a tap on an entry that has one only opens the window,
// and the start is left to the window's play button.
void MainMenuManager::SwitchBookHandler(const LumBook& book) {
  if (book.HasPreview()) {
    const auto& window = book.IsMasterclass() ? previewEventWindow : previewWindow;
    SetActive(window.object(), true);
    PreviewWindow* preview = window.get();
    if (preview == nullptr) return;
    // A masterclass hands over only its names and link, so its play button starts by scene name
    // and link even when the entry has a content key.
    if (book.IsMasterclass())
      preview->ShowEventPreview(book.previewName, book.sceneName, book.assetLink);
    else
      preview->ShowPreview(book);
    return;
  }
  // DrawShelf gives such an entry no action, but the method is public and can be called with any
  // entry.
  if (!book.isActive) return;
  if (book.addressableName.empty()) {
    if (LoadSceneScript* loader = AssetSceneLoader.get())
      loader->LoadFullScene(book.sceneName, book.assetLink);
  } else if (GameObject* manager = AddressablesManager.get()) {
    // The qualifier is needed: inside this class the plain name means the member
    // AddressablesManager, which hides the class.
    if (auto* addressables = manager->GetComponent<tales::AddressablesManager>())
      addressables->LoadSceneByName(book.addressableName);
  }
}

void MainMenuManager::ShowMyBooks() {
  SetActive(myBooksCanvas, true);
}
void MainMenuManager::CloseMyBooks() {
  SetActive(myBooksCanvas, false);
}
void MainMenuManager::ShowVipBooks() {
  SetActive(vipBooksCanvas, true);
}
void MainMenuManager::CloseVipBooks() {
  SetActive(vipBooksCanvas, false);
}
// Closing only hides the window's object. The next ShowPreview or ShowEventPreview sets the
// preview again and returns to page 1.
void MainMenuManager::ClosePreview() {
  SetActive(previewWindow.object(), false);
}
void MainMenuManager::CloseEventPreview() {
  SetActive(previewEventWindow.object(), false);
}

// The sizes include the empty places, and the pages count from 0.
std::string MainMenuManager::DumpState() const {
  return "shelves of " + std::to_string(allMyBooks.size()) + " and " +
         std::to_string(allVipBooks.size()) + ", pages " + std::to_string(currentMyBookPage) +
         " and " + std::to_string(currentVipBookPage);
}

void MainMenuManager::Validate(std::vector<std::string>& problems) const {
  // The first pair is spelled out so that the list's element type can be deduced; the second
  // braces then convert to it.
  for (const auto& [name, slots] : {std::pair{"myBooks", &myBooks}, {"vipBooks", &vipBooks}}) {
    if (slots->size() < kSlotsPerPage)
      problems.push_back(std::string(name) + " has " + std::to_string(slots->size()) +
                         " slots, a page needs " + std::to_string(kSlotsPerPage));
    for (std::size_t i = 0; i < slots->size(); ++i) {
      const std::string place = std::string(name) + "[" + std::to_string(i) + "]";
      const GameObject* slot = (*slots)[i].get();
      if (slot == nullptr) {
        problems.push_back(place + " is not set");
        // The checks below need an object, so an unset slot gives one problem instead of four.
        continue;
      }
      if (slot->GetComponent<Image>() == nullptr) problems.push_back(place + " has no Image");
      if (slot->GetComponent<Button>() == nullptr) problems.push_back(place + " has no Button");
      for (const char* marker : {kSoonMarker, kMasterclassMarker})
        if (slot->Child(marker) == nullptr)
          problems.push_back(place + " has no child '" + marker + "'");
    }
  }
  if (!previewWindow) problems.push_back("no previewWindow");
  if (!previewEventWindow) problems.push_back("no previewEventWindow");
  // Every preview an entry names must be on the board of the window that shows it.
  for (const auto* list : {&books, &games, &videos}) {
    for (const LumBook& book : *list) {
      if (!book.HasPreview()) continue;
      const auto& window = book.IsMasterclass() ? previewEventWindow : previewWindow;
      const PreviewWindow* preview = window.get();
      // A missing window is covered by the checks above and is not repeated for each entry.
      if (preview == nullptr) continue;
      const GameObject* board = preview->MainBoard.get();
      // Makes the same lookup by name as PreviewWindow::ShowOnlyCurrentPreview, so a name that
      // fails here would open a board with no preview on it.
      if (board == nullptr || board->Child(book.previewName) == nullptr)
        problems.push_back("entry '" + book.bookName + "': no preview '" + book.previewName +
                           "' on the board of " + window.object()->name);
    }
    // A separate pass, because the loop above skips entries without a preview and those need a
    // loader too.
    for (const LumBook& book : *list)
      if (book.addressableName.empty() && book.isActive && !AssetSceneLoader)
        problems.push_back("entry '" + book.bookName +
                           "' has no content key and there is no AssetSceneLoader");
  }
}

}  // namespace tales
