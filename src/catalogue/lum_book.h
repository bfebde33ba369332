#pragma once
// One entry of the catalogue: its covers in both languages, how it is started (by a content key,
// or by a scene name and a bundle link), its preview, its shelf and when it is hidden. Plain data
// set in the main-menu scene.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/type_registry.h"

namespace tales {

// Stored as a 32-bit number. Only Masterclass is ever tested: any other value, 0 for a kind
// never set included, behaves like a tale or a game.
enum class LumBookType : std::int32_t { Tale = 1, Game = 2, Masterclass = 3 };

// Scene data gives a kind by name or by any 32-bit number.
template <>
struct FieldCodec<LumBookType> {
  static std::string Name() { return "Tale, Game, Masterclass or a number"; }
  static void Load(LumBookType& v, const Json& j, LoadContext& context);
  static void Remap(LumBookType&, const RefRemap&) {}
  static std::string Show(LumBookType v);
};

struct LumBook {
  static constexpr const char* kTypeName = "LumBook";

  std::string bookName;  // for the scene's author only
  SpriteRef m_Sprite;    // the Russian cover
  SpriteRef m_SpriteEn;  // the English cover
  std::string sceneName;
  LumBookType objectType{};
  std::string previewName;  // empty: no preview
  std::string assetLink;
  std::string addressableName;  // empty: started by sceneName and assetLink
  bool isActive = false;
  bool isGameBook = false;  // on the second shelf
  bool isHidden = false;
  std::vector<std::string> hideInLanguages;

  bool HasPreview() const { return !previewName.empty(); }
  bool IsMasterclass() const { return objectType == LumBookType::Masterclass; }

  static void Describe(TypeBuilder<LumBook>& type);
};

}  // namespace tales
