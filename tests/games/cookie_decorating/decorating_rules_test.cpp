// The decorating game's rules on a small board of plain buttons, each tapped on the screen: a
// table of tap sequences and what the board shows after them.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/common/journal_block.h"
#include "games/cookie_decorating/start_cookie_game_manager.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "support/world.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using Json = nlohmann::json;

// Where each cookie starts, in its parent's units.
constexpr Vec2 kStarts[] = {{-6, -3}, {-2, -3}, {2, -3}, {6, -3}};

// Places the buttons in rows of 15, counted from the top left. Index 17 is column 2 of row 1, at x
// -8 + 2.3 = -5.7 and y 4.2 - 1.15 = 3.05. The step of 1.15 is wider than the button's size of 1,
// so neighbours do not overlap and a tap meets one button only. An empty argument leaves the key
// out of the action.
Json Button(const std::string& name, int index, const std::string& method,
            const std::string& argument = "") {
  Json action = {{"target", "Game"}, {"method", method}};
  if (!argument.empty()) action["argument"] = argument;
  return {{"name", name},
          {"position", {-8.0 + 1.15 * (index % 15), 4.2 - 1.15 * (index / 15), 0}},
          {"components",
           {{{"type", "Image"}, {"size", {1, 1}}, {"sprite", "plain"}},
            {{"type", "Button"}, {"onClick", {action}}}}}};
}

// The board: a button for each type (T0 to T3, and T7 that no cookie has), each variant of each
// layer (G0 to G6, S0.., P0..; G9 is none) and each paging and game operation.
std::string SmallBoardJson() {
  // The on and off pictures differ by name for each type, because Board() tells a marked type by
  // its sprite's name.
  Json sprites = {{"plain", {{"shape", "rectangle"}}}};
  Json on = Json::array(), off = Json::array();
  for (int i = 0; i < 4; ++i) {
    sprites["on" + std::to_string(i)] = {{"shape", "circle"}};
    sprites["off" + std::to_string(i)] = {{"shape", "rectangle"}};
    on.push_back("on" + std::to_string(i));
    off.push_back("off" + std::to_string(i));
  }
  Json buttons = Json::array();
  // Runs on through the groups below, so that no two buttons share a place: 33 buttons fill two
  // rows of 15 and three places of a third.
  int index = 0;
  for (int i = 0; i < 4; ++i)
    buttons.push_back(Button("T" + std::to_string(i), index++, "SetType", std::to_string(i)));
  buttons.push_back(Button("T7", index++, "SetType", "7"));
  for (const auto& [prefix, method] :
       {std::pair{"G", "SetGlaze"}, std::pair{"S", "SetSpay"}, std::pair{"P", "SetPattern"}})
    for (int n = 0; n <= 6; ++n)
      buttons.push_back(Button(prefix + std::to_string(n), index++, method, std::to_string(n)));
  // The variants run from 1 to 6 and 0 clears a layer, so 9 is out of range.
  buttons.push_back(Button("G9", index++, "SetGlaze", "9"));
  // These buttons bear the name of the method they call, so a case's list of taps reads as a list
  // of calls.
  for (const char* method : {"SetMenuItemsNext", "SetMenuItemsBack", "FinishLevel", "RestartGame",
                             "CloseGame", "OpenGame"})
    buttons.push_back(Button(method, index++, method));

  Json cookies = Json::array(), types = Json::array();
  Json cookieRefs = Json::array(), typeRefs = Json::array();
  // Each variant starts hidden, so a cookie is bare until a tap shows one. The names come from the
  // manager's own constants, so the scene follows them if they change.
  for (int i = 0; i < 4; ++i) {
    Json layers = Json::array();
    for (const char* layer : StartCookieGameManager::kLayers) {
      Json variants = Json::array();
      for (int n = 1; n <= 6; ++n)
        variants.push_back({{"name", StartCookieGameManager::VariantName(n)}, {"active", false}});
      layers.push_back({{"name", layer}, {"children", variants}});
    }
    cookies.push_back({{"name", "Cookie" + std::to_string(i)},
                       {"position", {kStarts[i].x, kStarts[i].y, 0}},
                       {"children", layers}});
    // A type starts with its off picture, so the mark on type 0 in a fresh game is the manager's
    // work and not the scene's.
    types.push_back({{"name", std::to_string(i)},
                     {"position", {-8 + 1.2 * i, -4.3, 0}},
                     {"components", {{{"type", "Image"}, {"sprite", "off" + std::to_string(i)}}}}});
    cookieRefs.push_back("Root/Cookies/Cookie" + std::to_string(i));
    typeRefs.push_back("Types/" + std::to_string(i));
  }
  Json menus = Json::array(), companions = Json::array();
  Json menuRefs = Json::array(), companionRefs = Json::array();
  for (int k = 0; k < 3; ++k) {
    // Only the first menu and its companion start active, as a fresh game shows them.
    menus.push_back({{"name", "M" + std::to_string(k)}, {"active", k == 0}});
    companions.push_back({{"name", "B" + std::to_string(k)}, {"active", k == 0}});
    menuRefs.push_back("Root/Board/M" + std::to_string(k));
    companionRefs.push_back("Root/Board/B" + std::to_string(k));
  }
  Json board = menus;
  for (Json& c : companions)
    board.push_back(c);
  // The journal command sits in the block itself, so running the block leaves its name in the
  // journal.
  auto block = [](const char* name) {
    return Json{{"name", name}, {"components", {{{"type", "Block"}}, {{"type", "JournalBlock"}}}}};
  };
  // Buttons and Types stand outside Root, so they can still be tapped and read when the manager
  // has hidden the board or the whole game. The Cookies object sits one unit up, so a cookie's
  // local place differs from its world place; Board() reports the local one. In these braces a
  // list made only of pairs that begin with a string becomes an object and another list an array,
  // so a pair of braces more or less changes the scene's shape.
  Json objects = {{{"name", "Camera"},
                   {"tag", "MainCamera"},
                   {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}},
                  {{"name", "Buttons"}, {"children", buttons}},
                  {{"name", "Types"}, {"children", types}},
                  {{"name", "Root"},
                   {"children",
                    {{{"name", "Board"}, {"children", board}},
                     {{"name", "Win"}, {"active", false}},
                     {{"name", "Cookies"}, {"position", {0, 1, 0}}, {"children", cookies}}}}},
                  {{"name", "Story"},
                   {"id", "story"},
                   {"components", {{{"type", "Flowchart"}}}},
                   {"children", {block("Error"), block("WinLevel"), block("WinGame")}}},
                  {{"name", "Game"},
                   {"components",
                    {{{"type", "StartCookieGameManager"},
                      {"flowchart", "#story"},
                      {"cookieGame", "Root"},
                      {"boardObj", "Root/Board"},
                      {"winObj", "Root/Win"},
                      {"cookies", cookieRefs},
                      {"menuTypes", typeRefs},
                      {"menuTypesSpriteOn", on},
                      {"menuTypesSpriteOff", off},
                      {"menuItems", menuRefs},
                      {"blockItems", companionRefs}}}}}};
  return Json{{"sprites", sprites}, {"objects", objects}}.dump();
}

class DecoratingRules : public ::testing::Test {
 protected:
  // The types have to be registered before the scene that names them is loaded. The journal is
  // cleared last, so that it holds only what the taps run.
  DecoratingRules() {
    RegisterTypesWithJournal();
    world.LoadScene("Board", SmallBoardJson());
    world.Step(2);
    world.journal().clear();
  }

  // Takes the button's name alone, as in "G3", and lets one step pass after the tap before the
  // board is read.
  void Tap(const std::string& button) {
    TapWhere(world.engine, "Buttons/" + button);
    world.Step();
  }

  bool Shows(const std::string& path) { return ActiveAt(world.engine, path); }

  // What shows, in one line: the cookies on show with their layers and places, the item menu
  // and its companion, the marked type buttons, the board or the win, and the blocks run.
  std::string Board() {
    // The parts come in a fixed order, since the cases compare the whole line. A first cookie with
    // glaze 5 alone gives "cookies 0:5/-/-@-6.00,-3.00", followed by the menus, the marks and the
    // rest.
    std::string line = "cookies";
    for (int i = 0; i < 4; ++i) {
      const std::string path = "Root/Cookies/Cookie" + std::to_string(i);
      if (!Shows(path)) continue;
      const GameObject& cookie = ObjectAt(world.engine, path);
      char place[48];
      // Two decimals absorb small rounding in the laid-out places, and the size given keeps the
      // text within its buffer.
      std::snprintf(place, sizeof place, "@%.2f,%.2f", cookie.transform.localPosition.x,
                    cookie.transform.localPosition.y);
      line += " " + std::to_string(i) + ":";
      for (const char* layer : StartCookieGameManager::kLayers) {
        std::string shown;
        // Every variant on show is added, so a layer that failed to hide its old one would read
        // "35" and not "5".
        for (int n = 1; n <= 6; ++n)
          if (cookie.Find(std::string(layer) + "/0" + std::to_string(n))->activeSelf())
            shown += std::to_string(n);
        // The layer beginning with P closes the group, so no slash follows it.
        line += (shown.empty() ? "-" : shown) + (layer[0] == 'P' ? "" : "/");
      }
      line += place;
    }
    line += " | menu";
    // A menu inside a hidden board does not count as shown, which is why a finished game reads
    // "menu with" and no numbers.
    for (int k = 0; k < 3; ++k)
      if (Shows("Root/Board/M" + std::to_string(k))) line += " " + std::to_string(k);
    line += " with";
    for (int k = 0; k < 3; ++k)
      if (Shows("Root/Board/B" + std::to_string(k))) line += " " + std::to_string(k);
    line += " | marked";
    for (int i = 0; i < 4; ++i) {
      const Image* image =
          ObjectAt(world.engine, "Types/" + std::to_string(i)).GetComponent<Image>();
      // The sprite must be this type's own on picture; another type's, or none, leaves it
      // unmarked.
      if (image->sprite && image->sprite->name == "on" + std::to_string(i))
        line += " " + std::to_string(i);
    }
    // A part that is hidden adds no words, so "board" and "win" would both appear if the manager
    // left both on show.
    line += Shows("Root/Board") ? " | board" : "";
    line += Shows("Root/Win") ? " | win" : "";
    line += Shows("Root") ? "" : " | closed";
    line += " | ran";
    // The journal keeps the order of the runs, and a block that ran twice is named twice.
    for (const std::string& block : world.journal())
      line += " " + block;
    return line;
  }

  World world;
};

// The taps are button names without their path, and board is the exact line that Board() must give
// after them.
struct RuleCase {
  const char* name;
  std::vector<std::string> taps;
  std::string board;
};

// Gives each cookie its three layers and finishes it, without a type button between: FinishLevel
// itself moves on to the next cookie. Nor is any menu paged, as the variant buttons of this board
// work whichever menu shows.
const std::vector<std::string> kFourDone = {
    "G1", "S2", "P3", "FinishLevel", "G4", "S5", "P6", "FinishLevel",
    "G2", "S2", "P2", "FinishLevel", "G6", "S1", "P4", "FinishLevel"};

// Takes the first list by value and extends that copy, so kFourDone stays as it is for the other
// cases.
std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

TEST_F(DecoratingRules, TapsOnTheBoardShowWhatTheRulesSay) {
  // FinishLevel runs Error while a layer is missing and WinLevel when a next cookie follows. The
  // fourth runs neither, so a full game lists WinLevel three times, and WinGame comes only with
  // CloseGame. A restart changes the board but not the journal, so those three names stay in the
  // lines after it. Paging wraps both ways: back from menu 0 gives 2, and three steps forward from
  // 0 give 0 again.
  const std::vector<RuleCase> cases = {
      {"a fresh game", {}, "cookies 0:-/-/-@-6.00,-3.00 | menu 0 with 0 | marked 0 | board | ran"},
      {"a second glaze replaces the first",
       {"G3", "G5"},
       "cookies 0:5/-/-@-6.00,-3.00 | menu 0 with 0 | marked 0 | board | ran"},
      {"variant 0 clears a layer",
       {"G3", "S4", "G0"},
       "cookies 0:-/4/-@-6.00,-3.00 | menu 0 with 0 | marked 0 | board | ran"},
      {"finished with glaze and spray only",
       {"G1", "S2", "SetMenuItemsNext", "FinishLevel"},
       "cookies 0:1/2/-@-6.00,-3.00 | menu 1 with 1 | marked 0 | board | ran Error"},
      {"next three times comes round to the first menu",
       {"SetMenuItemsNext", "SetMenuItemsNext", "SetMenuItemsNext"},
       "cookies 0:-/-/-@-6.00,-3.00 | menu 0 with 0 | marked 0 | board | ran"},
      {"back from the first menu shows the last",
       {"SetMenuItemsBack"},
       "cookies 0:-/-/-@-6.00,-3.00 | menu 2 with 2 | marked 0 | board | ran"},
      {"another cookie shows bare",
       {"G4", "S1", "P6", "T2"},
       "cookies 2:-/-/-@2.00,-3.00 | menu 0 with 0 | marked 2 | board | ran"},
      {"the first cookie again shows its choices",
       {"G4", "S1", "P6", "T2", "G2", "T0"},
       "cookies 0:4/1/6@-6.00,-3.00 | menu 0 with 0 | marked 0 | board | ran"},
      {"a finished cookie brings the next and the first menu",
       {"G1", "S1", "SetMenuItemsNext", "P1", "FinishLevel"},
       "cookies 1:-/-/-@-2.00,-3.00 | menu 0 with 0 | marked 1 | board | ran WinLevel"},
      {"the next cookie keeps what it was given before",
       {"T1", "G2", "T0", "G1", "S1", "P1", "FinishLevel"},
       "cookies 1:2/-/-@-2.00,-3.00 | menu 0 with 0 | marked 1 | board | ran WinLevel"},
      {"the fourth cookie finished lays all four out", kFourDone,
       "cookies 0:1/2/3@-2.31,-1.91 1:4/5/6@-2.17,2.24 2:2/2/2@2.41,-1.66 3:6/1/4@2.71,1.48 | "
       "menu with | marked 3 | win | ran WinLevel WinLevel WinLevel"},
      {"a restart clears and puts every cookie back", Then(kFourDone, {"RestartGame"}),
       "cookies 0:-/-/-@-6.00,-3.00 | menu 0 with 0 | marked 0 | board | ran WinLevel WinLevel "
       "WinLevel"},
      {"a restart in the middle of a cookie shows the first menu again",
       {"T2", "G1", "SetMenuItemsNext", "SetMenuItemsNext", "RestartGame"},
       "cookies 0:-/-/-@-6.00,-3.00 | menu 0 with 0 | marked 0 | board | ran"},
      {"after a restart the other cookies are bare too", Then(kFourDone, {"RestartGame", "T3"}),
       "cookies 3:-/-/-@6.00,-3.00 | menu 0 with 0 | marked 3 | board | ran WinLevel WinLevel "
       "WinLevel"},
      {"a finished game ignores the cookie's buttons", Then(kFourDone, {"G3", "FinishLevel"}),
       "cookies 0:1/2/3@-2.31,-1.91 1:4/5/6@-2.17,2.24 2:2/2/2@2.41,-1.66 3:6/1/4@2.71,1.48 | "
       "menu with | marked 3 | win | ran WinLevel WinLevel WinLevel"},
      {"closing runs the game's win and hides it", Then(kFourDone, {"CloseGame"}),
       "cookies | menu with | marked 3 | closed | ran WinLevel WinLevel WinLevel WinGame"},
      {"a variant or a type out of range changes nothing",
       {"G2", "G9", "T7"},
       "cookies 0:2/-/-@-6.00,-3.00 | menu 0 with 0 | marked 0 | board | ran"},
  };
  for (const RuleCase& c : cases) {
    // Loaded afresh for each case, so no choice or hidden object of the case before is left over.
    world.LoadScene("Board", SmallBoardJson());
    world.Step(2);
    world.journal().clear();
    for (const std::string& tap : c.taps)
      Tap(tap);
    // An expectation that does not stop the test, so one wrong case still lets the others run, and
    // the name tells which it was.
    EXPECT_EQ(Board(), c.board) << c.name;
  }
}

TEST_F(DecoratingRules, ABoardWithoutItsLayersOrCountsIsNamedByTheValidator) {
  Json scene = Json::parse(SmallBoardJson());
  for (Json& object : scene["objects"])
    if (object["name"] == "Game") {
      // The manager is the only component of Game, hence index 0. Taking the third menu away
      // leaves the two entries that the first message counts.
      object["components"][0]["menuItems"].erase(2);
    }
  // The rest of the change is made in the text. A dump has its keys in alphabetical order and no
  // spaces, so the literal below must be written the same way.
  std::string text = scene.dump();
  const std::string layer = R"({"active":false,"name":"06"})";
  // Only the first match is replaced, which is the sixth glaze of Cookie0, so a single layer is
  // reported. Were the literal not found, replace would throw and the test would fail here.
  text.replace(text.find(layer), layer.size(), R"({"active":false,"name":"07"})");
  world.LoadScene("Broken", text);
  std::vector<std::string> problems;
  // Called directly on the loaded component, with no step taken before it.
  world.engine.Find("Game")->GetComponent<StartCookieGameManager>()->Validate(problems);
  // The order counts too: the list's size is reported before the missing variant.
  EXPECT_EQ(problems, (std::vector<std::string>{"menuItems has 2 entries, not 3",
                                                "cookie \"Cookie0\" has no \"Glaze/06\""}));
}

}  // namespace
}  // namespace tales::testing
