#pragma once
// The localised elements of a scene: each names what it changes and holds its Russian and its
// English variant. Plain data, filled from scene data and held by the language controller.

#include <string>

#include "engine/assets.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {

// The sprite of a button's own image.
struct LButton {
  static constexpr const char* kTypeName = "LButton";
  ComponentRef<Button> button;
  SpriteRef ruImage;
  SpriteRef enImage;

  static void Describe(TypeBuilder<LButton>& type);
};

// The sprite of the display of kind `Display` on an object; scene data names the record `Name`.
template <class Display, const char* Name>
struct LObjectSprite {
  static constexpr const char* kTypeName = Name;
  ObjectRef mimage;
  SpriteRef ruImage;
  SpriteRef enImage;

  static void Describe(TypeBuilder<LObjectSprite>& type) {
    type.Field("mimage", &LObjectSprite::mimage)
        .Field("ruImage", &LObjectSprite::ruImage)
        .Field("enImage", &LObjectSprite::enImage);
  }
};

inline constexpr char kLImageName[] = "LImage";
inline constexpr char kLSpritesName[] = "LSprites";
// The sprite of the UI image on an object.
using LImage = LObjectSprite<Image, kLImageName>;
// The sprite of the sprite display on an object.
using LSprites = LObjectSprite<SpriteRenderer, kLSpritesName>;

// The content of a UI text, as written.
struct LText {
  static constexpr const char* kTypeName = "LText";
  ComponentRef<Text> text;
  std::string ruText;
  std::string enText;

  static void Describe(TypeBuilder<LText>& type);
};

// The content of a text mesh; a backslash followed by "n" in a variant starts a new line.
struct LTextMesh {
  static constexpr const char* kTypeName = "LTextMesh";
  ComponentRef<TextMesh> text;
  std::string ruText;
  std::string enText;

  static void Describe(TypeBuilder<LTextMesh>& type);
};

}  // namespace tales
