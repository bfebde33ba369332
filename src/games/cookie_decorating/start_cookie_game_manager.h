#pragma once
// The cookie decorating game: four cookies decorated one after another, each with one of six
// glazes, sprays and patterns picked from three item menus paged next and back. Finishing a
// cookie checks that all three layers are chosen; after the fourth, the four decorated cookies
// are laid out together. The flowchart hears "Error", "WinLevel" and "WinGame" by block name.

#include <array>
#include <string>
#include <vector>

#include "base/math.h"
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"

namespace tales {

// One cookie's choices (0: none, 1 to 6: a variant) and its places.
struct StarCookieData {
  int glaze = 0;
  int spray = 0;
  int pattern = 0;
  Vec3 oldPosition;       // local, when the game started; a restart puts it back
  Vec3 newPosition;       // local, in the final arrangement
  float oldRotation = 0;  // local degrees, when the game started
};

class StartCookieGameManager : public Component {
 public:
  static constexpr int kCookies = 4;
  static constexpr int kMenus = 3;
  static constexpr int kVariants = 6;
  // The layers' parents under each cookie, in the order a redraw walks them.
  static constexpr std::array<const char*, 3> kLayers = {"Glaze", "Spray", "Pattern"};
  // The final arrangement in the board's canvas units, one row per cookie.
  static constexpr std::array<Vec2, kCookies> kFinalArrangement = {
      Vec2{-166.1f, -137.6f}, Vec2{-156.2f, 161.4f}, Vec2{173.2f, -119.2f}, Vec2{195.1f, 106.6f}};
  // A canvas unit is a pixel of the 1280x720 design screen, 72 of them to a world unit.
  static constexpr float kCanvasUnitsPerWorldUnit = 72.0f;

  int currentType = 0;
  int currentItemsMenu = 0;
  ComponentRef<Flowchart> flowchart;
  ObjectRef cookieGame;
  ObjectRef boardObj;
  ObjectRef winObj;
  std::vector<ObjectRef> cookies;
  std::vector<ObjectRef> menuTypes;
  std::vector<SpriteRef> menuTypesSpriteOn;
  std::vector<SpriteRef> menuTypesSpriteOff;
  std::vector<ObjectRef> menuItems;
  std::vector<ObjectRef> blockItems;
  // Kept from scene data; the item buttons' looks are the scene's.
  std::vector<SpriteRef> glazeSpriteOn;
  std::vector<SpriteRef> glazeSpriteOff;
  std::vector<SpriteRef> spaySpriteOn;
  std::vector<SpriteRef> spraySpriteOff;
  std::vector<SpriteRef> patternSpriteOn;
  std::vector<SpriteRef> patternSpriteOff;

  void SetType(int type);
  void SetGlaze(int num);
  void SetSpay(int num);
  void SetPattern(int num);
  void SetMenuItemsNext();
  void SetMenuItemsBack();
  void UpdateItemsMenu();
  void UpdateBoard();
  void ClearBoard();
  void FinishLevel();
  void FinishGame();
  void RestartGame();
  void OpenGame();
  void CloseGame();

  const std::vector<StarCookieData>& starCookieData() const { return starCookieData_; }
  // The name of variant `num` among a layer's children: "01" to "06".
  static std::string VariantName(int num);

  void OnStart() override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<StartCookieGameManager>& type);

 private:
  // True while a cookie is on the board; tells the log otherwise.
  bool Playing(const char* operation) const;
  // Sets one of the current cookie's choices when `num` is a variant or 0.
  void Choose(int StarCookieData::*choice, int num, const char* operation);
  void MarkType(int type, const std::vector<SpriteRef>& sprites);

  std::vector<StarCookieData> starCookieData_;
};

}  // namespace tales
