#pragma once
// A main menu made for one test: its catalogue from short descriptions, two shelves of six
// slots, the two preview windows, a bundle loader and the addressable scene manager, so a test
// sees which of them a tap reached.

#include <optional>
#include <string>
#include <vector>

#include "catalogue/main_menu_manager.h"
#include "catalogue/preview_window.h"
#include "content/addressables_manager.h"
#include "content/load_scene_script.h"
#include "services/prefs.h"
#include "support/world.h"

namespace tales::testing {

// One catalogue entry as scene data. Its covers are the sprites "<name>Ru" and "<name>En", its
// scene "<name>Scene".
struct Entry {
  std::string name;
  bool active = true;
  bool game = false;
  bool hidden = false;
  std::vector<std::string> hideIn;
  std::string preview;      // the board child it opens, "" for none
  std::string key;          // the content key, "" to start by scene name and bundle link
  std::optional<int> kind;  // objectType; left out when none

  std::string Json() const;
};

// The entries of a list from words: each is a name followed by marks, "*" a game, "!" hidden,
// "?" not active, "~en" hidden in English ("a b* c!~en").
std::vector<Entry> Entries(const std::string& words);

class MenuWorld : public World {
 public:
  // The ordinary window's board holds the previews "Kolobok", "Teremok" and "Repka", each with
  // three pages; the event window's board holds "Bread" and "Clay".
  MenuWorld();

  // Opens the menu on the stored language (none when nullopt) and runs its start.
  void Open(const std::vector<Entry>& books, const std::vector<Entry>& games = {},
            const std::vector<Entry>& videos = {},
            const std::optional<std::string>& lang = std::nullopt);

  MainMenuManager& Menu();
  PreviewWindow& Preview();
  PreviewWindow& EventPreview();
  AddressablesManager& Addressables();
  LoadSceneScript& Loader();
  GameObject& Object(const std::string& path);
  bool Active(const std::string& path);

  // The shelf list by names ("a b _ c", an empty place "_").
  std::string ShelfList(bool second);
  // What each slot shows: "-" hidden, else the cover's sprite with " soon" and " masterclass"
  // when those markers show.
  std::vector<std::string> Slots(bool second);
  void Tap(bool second, int slot);
  // The previews visible on a window's board, each with the pages that show ("Kolobok:2").
  std::string Showing(bool eventWindow);

  PreferenceStore& prefs = engine.Service<PreferenceStore>();
};

}  // namespace tales::testing
