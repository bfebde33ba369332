#pragma once

namespace tales {

// Registers the night lamp's components.
void RegisterLampTypes();

}  // namespace tales
