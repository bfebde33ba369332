#pragma once
// Registers the content-delivery components: the addressable scene manager, the asset-bundle
// loaders and the package install panel.

namespace tales {

void RegisterContentTypes();

}  // namespace tales
