#include "platform/platform_types.h"

#include "platform/camera.h"
#include "platform/flowchart.h"
#include "platform/rendering.h"
#include "platform/type_registry.h"
#include "platform/widgets.h"

namespace tales {

void RegisterPlatformTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<Text>("Text");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<Camera>("Camera");
  RegisterFlowchartTypes(registry);
}

}  // namespace tales
