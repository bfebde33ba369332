/*
 * Makes LampManager known to the global type registry under its class name.
 */
#include "games/lamp/lamp_types.h"

#include "engine/type_registry.h"
#include "games/lamp/lamp_manager.h"

namespace tales {

void RegisterLampTypes() {
  TypeRegistry::Global().Register<LampManager>("LampManager");
}

}  // namespace tales
