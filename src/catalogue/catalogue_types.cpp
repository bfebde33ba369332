#include "catalogue/catalogue_types.h"

#include "catalogue/book.h"
#include "catalogue/lum_book.h"
#include "catalogue/main_menu_manager.h"
#include "catalogue/preview_window.h"
#include "content/content_types.h"
#include "engine/type_registry.h"

namespace tales {

void RegisterCatalogueTypes() {
  // The menu and the preview window refer to the content loaders.
  RegisterContentTypes();
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<LumBook>(LumBook::kTypeName, TypeKind::Record);
  registry.Register<Book>("Book");
  registry.Register<PreviewWindow>("PreviewWindow");
  registry.Register<MainMenuManager>("MainMenuManager");
}

}  // namespace tales
