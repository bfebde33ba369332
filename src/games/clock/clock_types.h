#pragma once

namespace tales {

// Registers the clock game's components.
void RegisterClockTypes();

}  // namespace tales
