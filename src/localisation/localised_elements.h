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

// The sprite of the UI image on an object.
struct LImage {
  static constexpr const char* kTypeName = "LImage";
  ObjectRef mimage;
  SpriteRef ruImage;
  SpriteRef enImage;

  static void Describe(TypeBuilder<LImage>& type);
};

// The sprite of the sprite display on an object.
struct LSprites {
  static constexpr const char* kTypeName = "LSprites";
  ObjectRef mimage;
  SpriteRef ruImage;
  SpriteRef enImage;

  static void Describe(TypeBuilder<LSprites>& type);
};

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
