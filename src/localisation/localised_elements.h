#pragma once
// The localised elements of a scene: each names what it changes and holds its Russian and its
// English variant. Plain data, filled from scene data and held by the language controller.

#include <optional>
#include <string>

#include "engine/assets.h"
#include "engine/game_object.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "localisation/language.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {

// How scene data names an element's record and its three fields.
struct ElementNames {
  const char* type;
  const char* help;
  const char* target;
  const char* russian;
  const char* english;
};

// What one element changes, and its Russian and its English variant. The target is any object;
// the one it names should carry a Display, and an element whose object carries none is skipped
// when the language is applied (a slip in the scene, which `tales validate` reports).
template <class Display, class Variant, const ElementNames& Names>
struct LocalisedElement {
  static constexpr const char* kTypeName = Names.type;
  ObjectRef target;
  Variant ru;
  Variant en;

  const Variant& In(Language language) const { return language == Language::English ? en : ru; }

  // The display on the target's object; nullptr when the target is gone or carries none.
  Display* display() const {
    const GameObject* object = target.get();
    return object == nullptr ? nullptr : object->GetComponent<Display>();
  }
  // What is wrong with a target that is there but carries no Display; none when nothing is.
  std::optional<std::string> Slip() const {
    const GameObject* object = target.get();
    if (object == nullptr || display() != nullptr) return std::nullopt;
    return "object '" + object->name + "' has no " + TypeOf<Display>().name;
  }

  static void Describe(TypeBuilder<LocalisedElement>& type) {
    type.Help(Names.help)
        .Field(Names.target, &LocalisedElement::target)
        .Field(Names.russian, &LocalisedElement::ru)
        .Field(Names.english, &LocalisedElement::en);
  }
};

inline constexpr ElementNames kLButtonNames{
    "LButton", "A button's picture in Russian and in English.", "button", "ruImage", "enImage"};
inline constexpr ElementNames kLImageNames{"LImage", "A screen picture in Russian and in English.",
                                           "mimage", "ruImage", "enImage"};
inline constexpr ElementNames kLSpritesNames{"LSprites", "A sprite in Russian and in English.",
                                             "mimage", "ruImage", "enImage"};
inline constexpr ElementNames kLTextNames{"LText", "A text in Russian and in English.", "text",
                                          "ruText", "enText"};
inline constexpr ElementNames kLTextMeshNames{
    "LTextMesh", "A text mesh's words in Russian and in English.", "text", "ruText", "enText"};

// The sprite of a button's own image.
using LButton = LocalisedElement<Button, SpriteRef, kLButtonNames>;
// The sprite of the UI image on an object.
using LImage = LocalisedElement<Image, SpriteRef, kLImageNames>;
// The sprite of the sprite display on an object.
using LSprites = LocalisedElement<SpriteRenderer, SpriteRef, kLSpritesNames>;
// The content of a UI text, as written.
using LText = LocalisedElement<Text, std::string, kLTextNames>;
// The content of a text mesh; a backslash followed by "n" in a variant starts a new line.
using LTextMesh = LocalisedElement<TextMesh, std::string, kLTextMeshNames>;

}  // namespace tales
