/*
 * Enters the engine's component types in the global registry under the names a scene file gives as
 * a component's "type". The scene loader finds types there by name, so this has to run before a
 * scene using them is built.
 */
#include "platform/platform_types.h"

#include "platform/camera.h"
#include "platform/colliders.h"
#include "platform/flowchart.h"
#include "platform/rendering.h"
#include "platform/sound.h"
#include "platform/type_registry.h"
#include "platform/widgets.h"

namespace tales {

void RegisterPlatformTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<Graphic>("Graphic");
  registry.Register<Text>("Text");
  registry.Register<TextMesh>("TextMesh");
  registry.Register<Image>("Image");
  registry.Register<Button>("Button");
  registry.Register<Slider>("Slider");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<Camera>("Camera");
  registry.Register<AudioSource>("AudioSource");
  registry.Register<Collider2D>("Collider2D");
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<CircleCollider2D>("CircleCollider2D");
  RegisterFlowchartTypes(registry);
}

}  // namespace tales
