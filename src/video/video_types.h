#pragma once

namespace tales {

// The engine's video player and the masterclass components.
void RegisterVideoTypes();

}  // namespace tales
