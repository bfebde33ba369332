/*
 * Ties the catalogue entry to its field names in scene data, and converts its kind between the
 * enum and a name or number.
 */
#include "catalogue/lum_book.h"

namespace tales {

void FieldCodec<LumBookType>::Load(LumBookType& v, const Json& j, LoadContext& context) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (name == "Tale") {
      v = LumBookType::Tale;
    } else if (name == "Game") {
      v = LumBookType::Game;
    } else if (name == "Masterclass") {
      v = LumBookType::Masterclass;
    } else {
      // Names match exactly, case included, so "tale" is not accepted as Tale.
      detail::ThrowExpected(Name().c_str(), j);
    }
    return;
  }
  std::int32_t number = 0;
  FieldCodec<std::int32_t>::Load(number, j, context);
  // The fixed underlying type makes every 32-bit value valid here: 7 is kept as it is, and Show
  // gives "7" for it.
  v = static_cast<LumBookType>(number);
}

std::string FieldCodec<LumBookType>::Show(LumBookType v) {
  switch (v) {
    case LumBookType::Tale:
      return "Tale";
    case LumBookType::Game:
      return "Game";
    case LumBookType::Masterclass:
      return "Masterclass";
  }
  // Reached by values outside the three names, such as the 0 of a kind never set. The switch has
  // no default, so compilers can warn when a new kind is not handled.
  return std::to_string(static_cast<std::int32_t>(v));
}

void LumBook::Describe(TypeBuilder<LumBook>& type) {
  type.Help("One entry of the main menu catalogue: a tale, game or masterclass with its covers.")
      .Field("bookName", &LumBook::bookName)
      .Field("m_Sprite", &LumBook::m_Sprite)
      .Field("m_SpriteEn", &LumBook::m_SpriteEn)
      .Field("sceneName", &LumBook::sceneName)
      .Field("objectType", &LumBook::objectType)
      .Field("previewName", &LumBook::previewName)
      .Field("assetLink", &LumBook::assetLink)
      .Field("addressableName", &LumBook::addressableName)
      .Field("isActive", &LumBook::isActive)
      .Field("isGameBook", &LumBook::isGameBook)
      .Field("isHidden", &LumBook::isHidden)
      .Field("hideInLanguages", &LumBook::hideInLanguages);
}

}  // namespace tales
