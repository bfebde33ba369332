/*
 * Binds each widget class to the name it is registered under. A class comes before those whose
 * Describe names it as their base: Graphic before Text, and Text before TextMesh.
 */
#include "ui/ui_types.h"

#include "engine/type_registry.h"
#include "ui/camera.h"
#include "ui/draggable.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {

void RegisterUiTypes(TypeRegistry& registry) {
  registry.Register<Graphic>("Graphic");
  registry.Register<Text>("Text");
  registry.Register<TextMesh>("TextMesh");
  registry.Register<Image>("Image");
  registry.Register<Button>("Button");
  registry.Register<Slider>("Slider");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<Camera>("Camera");
  registry.Register<Draggable>("Draggable");
}

}  // namespace tales
