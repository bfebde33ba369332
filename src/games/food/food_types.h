#pragma once

namespace tales {

// Registers the food catching game's components.
void RegisterFoodTypes();

}  // namespace tales
