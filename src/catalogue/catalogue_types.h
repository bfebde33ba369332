#pragma once
// The catalogue's components and records: the main menu, the preview window, the fixed cover
// and the catalogue entry.

namespace tales {

void RegisterCatalogueTypes();

}  // namespace tales
