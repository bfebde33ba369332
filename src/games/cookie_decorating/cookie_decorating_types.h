#pragma once

namespace tales {

// Registers the cookie decorating game's components.
void RegisterCookieDecoratingTypes();

}  // namespace tales
