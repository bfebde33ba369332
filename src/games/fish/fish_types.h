#pragma once

namespace tales {

// Registers the fish game's components.
void RegisterFishTypes();

}  // namespace tales
