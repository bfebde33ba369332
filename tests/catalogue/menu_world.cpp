/*
 * Builds a menu scene as JSON text from short entry lists, loads it into the test engine and reads
 * back what the menu shows. Entries turns words into Entry values, Json and the local helpers turn
 * those into nested object text, and Open joins the pieces, loads the scene and steps it once. The
 * accessors look objects up by path at each call, so Open has to run first, and the names written
 * into the scene must match the paths used to read it.
 */
#include "catalogue/menu_world.h"

#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

#include "catalogue/catalogue_types.h"
#include "engine/engine.h"
#include "shell/shell_types.h"
#include "support/object_path.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

// Adds the quotes but escapes nothing, so a text with a quote or a backslash in it would break the
// JSON around it.
std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Both marker children start inactive, so Slots reports " soon" or " masterclass" only after
// something has switched them on. They must exist on each slot, since Slots uses them without a
// null check.
std::string Slot(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Image"}, {"type": "Button"}],
    "children": [{"name": "soon", "active": false}, {"name": "masterclass", "active": false}]})";
}

// Slots are named "0" to "5", so the third one of "My" is "My/2". Refs, Slots and Tap build the
// same paths, and the six here has to change together with the six in Refs and Slots.
std::string Shelf(const std::string& name) {
  std::string slots;
  for (int i = 0; i < 6; ++i)
    slots += (i ? "," : "") + Slot(std::to_string(i));
  return R"({"name": ")" + name + R"(", "children": [)" + slots + "]}";
}

std::string Board(const std::vector<std::string>& previews) {
  std::string children;
  for (const std::string& preview : previews) {
    if (!children.empty()) children += ",";
    children += R"({"name": ")" + preview + R"(", "children": [
      {"name": "Block1"}, {"name": "Block2", "active": false}, {"name": "Block3", "active": false}]})";
  }
  return R"({"name": "Board", "children": [)" + children + "]}";
}

// The component finds its board and play button by path, so the window's name goes in front:
// "Preview" gives "Preview/Board" and "Preview/Play". Both windows name the same "Loader", so a
// test reads one loader whichever window played.
std::string Window(const std::string& name, const std::vector<std::string>& previews) {
  return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "PreviewWindow",
      "MainBoard": ")" +
         name + R"(/Board", "playBtn": ")" + name + R"(/Play",
      "AssetSceneLoader": "Loader"}],
    "children": [)" +
         Board(previews) + R"(, {"name": "Play", "components": [{"type": "Button"}]}]})";
}

std::string List(const std::vector<Entry>& entries) {
  std::string list;
  for (const Entry& entry : entries)
    list += (list.empty() ? "" : ",") + entry.Json();
  return "[" + list + "]";
}

// Refs("My") gives "My/0" to "My/5" in slot order, which ties a place in the menu's list to the
// slot of that number.
std::string Refs(const std::string& shelf) {
  std::string refs;
  for (int i = 0; i < 6; ++i)
    refs += (i ? "," : "") + Quoted(shelf + "/" + std::to_string(i));
  return "[" + refs + "]";
}

}  // namespace

// Names, keys and previews go in unescaped, so they have to be plain text. The flags are written
// even at their defaults, but an unset kind leaves its field out, which keeps "none" distinct from
// 0.
std::string Entry::Json() const {
  std::string json = R"({"bookName": ")" + name + R"(", "m_Sprite": ")" + name +
                     R"(Ru", "m_SpriteEn": ")" + name + R"(En", "sceneName": ")" + name +
                     R"(Scene", "assetLink": "http://127.0.0.1:9/2021/)" + name +
                     R"(", "previewName": ")" + preview + R"(", "addressableName": ")" + key +
                     R"(", "isActive": )" + (active ? "true" : "false") + R"(, "isGameBook": )" +
                     (game ? "true" : "false") + R"(, "isHidden": )" + (hidden ? "true" : "false") +
                     R"(, "hideInLanguages": [)";
  for (std::size_t i = 0; i < hideIn.size(); ++i)
    json += (i ? "," : "") + Quoted(hideIn[i]);
  json += "]";
  if (kind) json += R"(, "objectType": )" + std::to_string(*kind);
  return json + "}";
}

// The leading letters and digits form the name and the rest is read as marks in any order: "c!~en"
// gives the name "c", hidden set and hideIn holding "en". An empty text gives an empty list.
std::vector<Entry> Entries(const std::string& words) {
  std::vector<Entry> entries;
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    Entry entry;
    std::size_t i = 0;
    // The cast matters because isalnum is undefined for the negative values that a signed char
    // gives for bytes above 127.
    while (i < word.size() && std::isalnum(static_cast<unsigned char>(word[i])))
      entry.name += word[i++];
    while (i < word.size()) {
      const char mark = word[i++];
      if (mark == '*') {
        entry.game = true;
      } else if (mark == '!') {
        entry.hidden = true;
      } else if (mark == '?') {
        entry.active = false;
      } else if (mark == '~') {
        // The language is the two characters after the mark, and reading goes on behind them: in
        // "a~en*" the code is "en" and the star is still seen as a mark.
        entry.hideIn.push_back(word.substr(i, 2));
        i += 2;
      } else {
        // A mistyped mark fails the test at once instead of quietly giving a different entry.
        throw std::invalid_argument("unknown mark in " + word);
      }
    }
    entries.push_back(entry);
  }
  return entries;
}

MenuWorld::MenuWorld() {
  RegisterShellTypes();
  RegisterCatalogueTypes();
}

// The language is stored before the scene loads, so the menu's start finds it. With nullopt the
// preferences stay as they are; a value already stored is not cleared.
void MenuWorld::Open(const std::vector<Entry>& books, const std::vector<Entry>& games,
                     const std::vector<Entry>& videos, const std::optional<std::string>& lang) {
  if (lang) prefs.SetString("currentLang", *lang);
  // A set, because a name used in several lists must give its two sprite keys only once in the
  // JSON object.
  std::set<std::string> sprites;
  for (const auto* list : {&books, &games, &videos})
    for (const Entry& entry : *list)
      sprites.insert({entry.name + "Ru", entry.name + "En"});
  std::string spriteList;
  for (const std::string& sprite : sprites)
    spriteList += (spriteList.empty() ? "" : ",") + Quoted(sprite) + ": {}";

  const std::string scene = R"({"sprites": {)" + spriteList + R"(}, "objects": [
    {"name": "AddressablesManager", "components": [{"type": "AddressablesManager"}]},
    {"name": "Loader", "components": [{"type": "LoadSceneScript"}]},
    )" + Shelf("My") + "," + Shelf("Vip") +
                            "," + Window("Preview", {"Kolobok", "Teremok", "Repka"}) + "," +
                            Window("EventPreview", {"Bread", "Clay"}) + R"(,
    {"name": "Menu", "components": [{"type": "MainMenuManager",
      "myBooksCanvas": "My", "vipBooksCanvas": "Vip", "previewWindow": "Preview",
      "previewEventWindow": "EventPreview", "AssetSceneLoader": "Loader",
      "myBooks": )" + Refs("My") +
                            R"(, "vipBooks": )" + Refs("Vip") + R"(, "books": )" + List(books) +
                            R"(, "games": )" + List(games) + R"(, "videos": )" + List(videos) +
                            "}]}]}";
  LoadScene("MainMenuScene", scene);
  Step();
}

MainMenuManager& MenuWorld::Menu() {
  return *Object("Menu").GetComponent<MainMenuManager>();
}
PreviewWindow& MenuWorld::Preview() {
  return *Object("Preview").GetComponent<PreviewWindow>();
}
PreviewWindow& MenuWorld::EventPreview() {
  return *Object("EventPreview").GetComponent<PreviewWindow>();
}
AddressablesManager& MenuWorld::Addressables() {
  return *Object("AddressablesManager").GetComponent<AddressablesManager>();
}
LoadSceneScript& MenuWorld::Loader() {
  return *Object("Loader").GetComponent<LoadSceneScript>();
}

GameObject& MenuWorld::Object(const std::string& path) {
  return ObjectAt(engine, path);
}

bool MenuWorld::Active(const std::string& path) {
  return ActiveAt(engine, path);
}

// Reads the menu's own lists, not the slots on screen. A null place is kept as "_", so a, null, c
// reads "a _ c" and positions stay visible.
std::string MenuWorld::ShelfList(bool second) {
  std::string names;
  for (const LumBook* book : second ? Menu().allVipBooks : Menu().allMyBooks)
    names += (names.empty() ? "" : " ") + (book ? book->bookName : std::string("_"));
  return names;
}

// An inactive slot gives "-" without a look at its cover or markers. A slot with the sprite "aEn"
// and the first marker on gives "aEn soon"; one without a sprite starts with "none".
std::vector<std::string> MenuWorld::Slots(bool second) {
  std::vector<std::string> slots;
  for (int i = 0; i < 6; ++i) {
    GameObject& slot = Object((second ? "Vip/" : "My/") + std::to_string(i));
    if (!slot.activeSelf()) {
      slots.push_back("-");
      continue;
    }
    const SpriteRef& cover = slot.GetComponent<Image>()->sprite;
    std::string shown = cover ? cover->name : "none";
    if (slot.Child("soon")->activeSelf()) shown += " soon";
    if (slot.Child("masterclass")->activeSelf()) shown += " masterclass";
    slots.push_back(shown);
  }
  return slots;
}

// Goes straight to the button by path and does not check here whether the slot is showing.
void MenuWorld::Tap(bool second, int slot) {
  Object((second ? "Vip/" : "My/") + std::to_string(slot)).GetComponent<Button>()->OnTap();
}

// Lists each active preview with all its active pages, so wrong extras show up too: pages 1 and 3
// together read "Bread:1:3". An empty result means that no preview is active.
std::string MenuWorld::Showing(bool eventWindow) {
  std::string shown;
  for (GameObject* preview :
       Object(eventWindow ? "EventPreview/Board" : "Preview/Board").children()) {
    if (!preview->activeSelf()) continue;
    std::string pages;
    for (int page = 1; page <= 3; ++page)
      if (preview->Child("Block" + std::to_string(page))->activeSelf())
        pages += ":" + std::to_string(page);
    shown += (shown.empty() ? "" : " ") + preview->name + pages;
  }
  return shown;
}

}  // namespace tales::testing
