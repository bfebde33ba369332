#pragma once

namespace tales {

// Registers the components of the tree decorating and sharing scenes.
void RegisterTreeSharingTypes();

}  // namespace tales
