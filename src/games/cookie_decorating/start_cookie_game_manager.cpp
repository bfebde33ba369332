/*
 * Keeps a glaze, spray and pattern choice for each of four cookies and shows them as switched
 * layers. The setters store a choice through Choose and then have UpdateBoard redraw the cookie
 * from the stored data. FinishLevel moves on to the next cookie once all three choices are made,
 * and after the last one FinishGame lays all of them out together. OnStart has to run first, since
 * it creates the data and records the positions that FinishGame and RestartGame use.
 */
#include "games/cookie_decorating/start_cookie_game_manager.h"

#include "base/log.h"
#include "engine/game_object.h"
#include "games/common/flowchart_blocks.h"
#include "ui/widgets.h"

namespace tales {
namespace {

// An index out of range and an empty reference both give null, so callers need one check for lists
// that a scene filled only in part.
GameObject* At(const std::vector<ObjectRef>& objects, int index) {
  if (index < 0 || index >= static_cast<int>(objects.size())) return nullptr;
  return objects[static_cast<std::size_t>(index)].get();
}

void SetActiveAt(const std::vector<ObjectRef>& objects, int index, bool active) {
  if (GameObject* object = At(objects, index)) object->SetActive(active);
}

}  // namespace

void StartCookieGameManager::Describe(TypeBuilder<StartCookieGameManager>& type) {
  using M = StartCookieGameManager;
  type.Help("The cookie decorating game: a glaze, a spray and a pattern for each of four cookies.")
      .Field("currentType", &M::currentType)
      .Range(0, kCookies - 1)
      .Tooltip("the cookie on the board at the start, 0 to 3")
      .Field("currentItemsMenu", &M::currentItemsMenu)
      .Range(0, kMenus - 1)
      .Tooltip("the item menu shown at the start, 0 to 2")
      .Field("flowchart", &M::flowchart)
      .Field("cookieGame", &M::cookieGame)
      .Field("boardObj", &M::boardObj)
      .Field("winObj", &M::winObj)
      .Field("cookies", &M::cookies)
      .Tooltip("four cookies, each with Glaze, Spray and Pattern holding layers 01 to 06")
      .Field("menuTypes", &M::menuTypes)
      .Field("menuTypesSpriteOn", &M::menuTypesSpriteOn)
      .Field("menuTypesSpriteOff", &M::menuTypesSpriteOff)
      .Field("menuItems", &M::menuItems)
      .Field("blockItems", &M::blockItems)
      .Field("glazeSpriteOn", &M::glazeSpriteOn)
      .Hidden()
      .Field("glazeSpriteOff", &M::glazeSpriteOff)
      .Hidden()
      .Field("spaySpriteOn", &M::spaySpriteOn)
      .Hidden()
      .Field("spraySpriteOff", &M::spraySpriteOff)
      .Hidden()
      .Field("patternSpriteOn", &M::patternSpriteOn)
      .Hidden()
      .Field("patternSpriteOff", &M::patternSpriteOff)
      .Hidden()
      .Method("SetType", &M::SetType)
      .Method("SetGlaze", &M::SetGlaze)
      .Method("SetSpay", &M::SetSpay)
      .Method("SetPattern", &M::SetPattern)
      .Method("SetMenuItemsNext", &M::SetMenuItemsNext)
      .Method("SetMenuItemsBack", &M::SetMenuItemsBack)
      .Method("UpdateItemsMenu", &M::UpdateItemsMenu)
      .Method("UpdateBoard", &M::UpdateBoard)
      .Method("ClearBoard", &M::ClearBoard)
      .Method("FinishLevel", &M::FinishLevel)
      .Method("FinishGame", &M::FinishGame)
      .Method("RestartGame", &M::RestartGame)
      .Method("OpenGame", &M::OpenGame)
      .Method("CloseGame", &M::CloseGame);
}

// The zero is fixed, so this fits one-digit numbers only: 3 gives "03".
std::string StartCookieGameManager::VariantName(int num) {
  return "0" + std::to_string(num);
}

void StartCookieGameManager::OnStart() {
  starCookieData_.clear();
  for (int i = 0; i < kCookies; ++i) {
    // Every cookie gets an entry, even one whose object is missing, so that data and cookies keep
    // the same index.
    starCookieData_.emplace_back();
    SetActiveAt(cookies, i, false);
  }
  for (int i = 0; i < kCookies; ++i) {
    StarCookieData& data = starCookieData_[static_cast<std::size_t>(i)];
    if (GameObject* cookie = At(cookies, i)) {
      // The scene's own placement is remembered here, before FinishGame can move the cookie.
      data.oldPosition = cookie->transform.localPosition;
      data.oldRotation = cookie->transform.localRotation;
    }
    const Vec2 place = kFinalArrangement[static_cast<std::size_t>(i)];
    // The arrangement is given in canvas units, while the stored position is in world units.
    data.newPosition = {place.x / kCanvasUnitsPerWorldUnit, place.y / kCanvasUnitsPerWorldUnit, 0};
  }
  // Shows the starting cookie, button and menu directly. Layers the scene left switched on stay so
  // until the first UpdateBoard.
  SetActiveAt(cookies, currentType, true);
  MarkType(currentType, menuTypesSpriteOn);
  SetActiveAt(menuItems, currentItemsMenu, true);
  SetActiveAt(blockItems, currentItemsMenu, true);
}

// Guards every use of the current cookie's data. It refuses before OnStart has filled the data,
// and after the last cookie, when currentType is 4.
bool StartCookieGameManager::Playing(const char* operation) const {
  if (currentType >= 0 && currentType < kCookies &&
      currentType < static_cast<int>(starCookieData_.size()))
    return true;
  Log(std::string(operation) + ": no cookie on the board (cookie " + std::to_string(currentType) +
      "); RestartGame starts over");
  return false;
}

void StartCookieGameManager::SetType(int type) {
  // Checked before the assignment, so a bad number leaves the current cookie in place.
  if (type < 0 || type >= kCookies) {
    Log("SetType: no cookie " + std::to_string(type) + ", only 0 to 3");
    return;
  }
  currentType = type;
  UpdateBoard();
}

// The member pointer selects which of the three choices is set, so glaze, spray and pattern share
// the same checks and redraw.
void StartCookieGameManager::Choose(int StarCookieData::*choice, int num, const char* operation) {
  // Zero is valid and means no variant: it takes the layer off again. 1 to 6 name the layers "01"
  // to "06".
  if (num < 0 || num > kVariants) {
    Log(std::string(operation) + ": no variant " + std::to_string(num) + ", only 0 to 6");
    return;
  }
  if (!Playing(operation)) return;
  starCookieData_[static_cast<std::size_t>(currentType)].*choice = num;
  UpdateBoard();
}

void StartCookieGameManager::SetGlaze(int num) {
  Choose(&StarCookieData::glaze, num, "SetGlaze");
}

void StartCookieGameManager::SetSpay(int num) {
  Choose(&StarCookieData::spray, num, "SetSpay");
}

void StartCookieGameManager::SetPattern(int num) {
  Choose(&StarCookieData::pattern, num, "SetPattern");
}

void StartCookieGameManager::SetMenuItemsNext() {
  // Past the last menu comes the first: 0, 1, 2, then 0 again.
  currentItemsMenu = currentItemsMenu + 1 > kMenus - 1 ? 0 : currentItemsMenu + 1;
  UpdateItemsMenu();
}

void StartCookieGameManager::SetMenuItemsBack() {
  // Before the first menu comes the last, so 0 steps back to 2.
  currentItemsMenu = currentItemsMenu - 1 < 0 ? kMenus - 1 : currentItemsMenu - 1;
  UpdateItemsMenu();
}

// Switches everything off first, then the menu and the block item of the same index, so the two
// lists must be in the same order.
void StartCookieGameManager::UpdateItemsMenu() {
  for (const ObjectRef& menu : menuItems)
    SetActive(menu, false);
  for (const ObjectRef& companion : blockItems)
    SetActive(companion, false);
  SetActiveAt(menuItems, currentItemsMenu, true);
  SetActiveAt(blockItems, currentItemsMenu, true);
}

void StartCookieGameManager::MarkType(int type, const std::vector<SpriteRef>& sprites) {
  GameObject* button = At(menuTypes, type);
  Image* image = button ? button->GetComponent<Image>() : nullptr;
  // A negative type finds no button and so no image, which keeps the cast below from seeing a
  // negative index. A sprite list that is too short leaves the old picture.
  if (image != nullptr && type < static_cast<int>(sprites.size()))
    image->sprite = sprites[static_cast<std::size_t>(type)];
}

// Hides every cookie and unmarks every button, but clears the layers of the current cookie only.
// The others keep their decoration while hidden, and FinishGame relies on that to show them
// finished.
void StartCookieGameManager::ClearBoard() {
  if (!Playing("ClearBoard")) return;
  for (const ObjectRef& cookie : cookies)
    SetActive(cookie, false);
  for (int i = 0; i < static_cast<int>(menuTypes.size()); ++i)
    MarkType(i, menuTypesSpriteOff);
  GameObject* cookie = At(cookies, currentType);
  if (cookie == nullptr) return;
  // Switches off all six variants of each layer instead of only the stored one, because the choice
  // may already have changed when this runs.
  for (int i = 1; i <= kVariants; ++i)
    for (const char* layer : kLayers)
      if (GameObject* shown = cookie->Find(std::string(layer) + "/" + VariantName(i)))
        shown->SetActive(false);
}

// Rebuilds the cookie from its stored choices. Clearing comes first: when the glaze goes from 2 to
// 5, "02" has to go off before "05" comes on.
void StartCookieGameManager::UpdateBoard() {
  if (!Playing("UpdateBoard")) return;
  ClearBoard();
  GameObject* cookie = At(cookies, currentType);
  if (cookie == nullptr) return;
  cookie->SetActive(true);
  MarkType(currentType, menuTypesSpriteOn);
  const StarCookieData& data = starCookieData_[static_cast<std::size_t>(currentType)];
  // The order must match kLayers, since one index picks both the choice and the layer's name.
  const int chosen[] = {data.glaze, data.spray, data.pattern};
  for (std::size_t i = 0; i < kLayers.size(); ++i)
    if (chosen[i] > 0)
      if (GameObject* shown = cookie->Find(std::string(kLayers[i]) + "/" + VariantName(chosen[i])))
        shown->SetActive(true);
}

void StartCookieGameManager::FinishLevel() {
  if (!Playing("FinishLevel")) return;
  const StarCookieData& data = starCookieData_[static_cast<std::size_t>(currentType)];
  // One missing choice is enough to stay on this cookie: 3/0/2 runs "Error" and changes nothing
  // else.
  if (data.glaze == 0 || data.spray == 0 || data.pattern == 0) {
    RunBlock(flowchart, "Error");
    return;
  }
  ++currentType;
  currentItemsMenu = 0;
  // Past the fourth cookie currentType stays at 4, so Playing turns board calls away until
  // RestartGame or SetType sets a valid cookie. "WinLevel" does not run for the last cookie.
  if (currentType > kCookies - 1) {
    FinishGame();
    return;
  }
  RunBlock(flowchart, "WinLevel");
  UpdateItemsMenu();
  UpdateBoard();
}

// Moves each cookie to its final place and shows it with the layers it still has. Only the
// position changes; the rotation stays.
void StartCookieGameManager::FinishGame() {
  for (int i = 0; i < kCookies && i < static_cast<int>(starCookieData_.size()); ++i)
    if (GameObject* cookie = At(cookies, i)) {
      cookie->transform.localPosition = starCookieData_[static_cast<std::size_t>(i)].newPosition;
      cookie->SetActive(true);
    }
  SetActive(boardObj, false);
  SetActive(winObj, true);
}

// Puts the cookies back where OnStart found them and forgets all choices. It works from any state,
// also after the last cookie, because currentType is set to 0 before UpdateBoard asks Playing.
void StartCookieGameManager::RestartGame() {
  currentType = 0;
  currentItemsMenu = 0;
  for (int i = 0; i < static_cast<int>(starCookieData_.size()); ++i) {
    StarCookieData& data = starCookieData_[static_cast<std::size_t>(i)];
    if (GameObject* cookie = At(cookies, i)) {
      cookie->transform.localPosition = data.oldPosition;
      cookie->SetActive(false);
    }
    data.spray = data.glaze = data.pattern = 0;
  }
  SetActive(boardObj, true);
  SetActive(winObj, false);
  SetActiveAt(cookies, 0, true);
  UpdateItemsMenu();
  // Clears the layers of the first cookie only; the others lose their old ones when they come to
  // the board themselves.
  UpdateBoard();
}

// Only shows the game; resetting choices is left to RestartGame.
void StartCookieGameManager::OpenGame() {
  SetActive(cookieGame, true);
}

// Runs "WinGame" on every close, however many cookies are done.
void StartCookieGameManager::CloseGame() {
  RunBlock(flowchart, "WinGame");
  SetActive(cookieGame, false);
}

// Lists glaze/spray/pattern per cookie, as in "cookie 1, menu 0, 3/2/5, 0/0/0, 0/0/0, 0/0/0".
std::string StartCookieGameManager::DumpState() const {
  std::string state =
      "cookie " + std::to_string(currentType) + ", menu " + std::to_string(currentItemsMenu);
  for (const StarCookieData& data : starCookieData_)
    state += ", " + std::to_string(data.glaze) + "/" + std::to_string(data.spray) + "/" +
             std::to_string(data.pattern);
  return state;
}

// The game skips missing entries silently while it runs, so this is where a half-filled scene is
// reported.
void StartCookieGameManager::Validate(std::vector<std::string>& problems) const {
  struct Count {
    const char* name;
    std::size_t count;
    std::size_t wanted;
  };
  const Count counts[] = {{"cookies", cookies.size(), kCookies},
                          {"menuTypes", menuTypes.size(), kCookies},
                          {"menuTypesSpriteOn", menuTypesSpriteOn.size(), kCookies},
                          {"menuTypesSpriteOff", menuTypesSpriteOff.size(), kCookies},
                          {"menuItems", menuItems.size(), kMenus},
                          {"blockItems", blockItems.size(), kMenus}};
  // Lists that are too long are reported as well as those too short.
  for (const Count& entry : counts)
    if (entry.count != entry.wanted)
      problems.push_back(std::string(entry.name) + " has " + std::to_string(entry.count) +
                         " entries, not " + std::to_string(entry.wanted));
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    const GameObject* cookie = cookies[i].get();
    if (cookie == nullptr) {
      problems.push_back("cookies[" + std::to_string(i) + "] is no object");
      continue;
    }
    // Checks the same paths that UpdateBoard looks up, such as "Glaze/01", so a renamed layer
    // shows up here.
    for (const char* layer : kLayers)
      for (int num = 1; num <= kVariants; ++num)
        if (cookie->Find(std::string(layer) + "/" + VariantName(num)) == nullptr)
          problems.push_back("cookie \"" + cookie->name + "\" has no \"" + layer + "/" +
                             VariantName(num) + "\"");
  }
  for (std::size_t i = 0; i < menuTypes.size(); ++i) {
    const GameObject* button = menuTypes[i].get();
    // MarkType needs the image on the button object itself to swap its sprite.
    if (button == nullptr || button->GetComponent<Image>() == nullptr)
      problems.push_back("menuTypes[" + std::to_string(i) + "] has no image");
  }
  const std::pair<const char*, const ObjectRef*> objects[] = {
      {"cookieGame", &cookieGame}, {"boardObj", &boardObj}, {"winObj", &winObj}};
  for (const auto& [name, object] : objects)
    if (!*object) problems.push_back(std::string("no ") + name);
  if (!flowchart) problems.push_back("no flowchart");
}

}  // namespace tales
