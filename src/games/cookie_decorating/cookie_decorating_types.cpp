/*
 * Enters the cookie game's manager in the global type registry under its class name.
 */
#include "games/cookie_decorating/cookie_decorating_types.h"

#include "engine/type_registry.h"
#include "games/cookie_decorating/start_cookie_game_manager.h"

namespace tales {

void RegisterCookieDecoratingTypes() {
  TypeRegistry::Global().Register<StartCookieGameManager>("StartCookieGameManager");
}

}  // namespace tales
