/*
 * Enters the clock game's manager in the global type registry by name.
 */
#include "games/clock/clock_types.h"

#include "engine/type_registry.h"
#include "games/clock/clock_game_manager.h"

namespace tales {

void RegisterClockTypes() {
  TypeRegistry::Global().Register<ClockGameManager>("ClockGameManager");
}

}  // namespace tales
