#include "app/all_types.h"

#include "catalogue/catalogue_types.h"
#include "content/content_types.h"
#include "localisation/localisation_types.h"
#include "platform/platform_types.h"
#include "shell/shell_types.h"

namespace tales::app {

void RegisterAllTypes() {
  RegisterPlatformTypes();
  RegisterShellTypes();
  RegisterLocalisationTypes();
  RegisterContentTypes();
  RegisterCatalogueTypes();
}

}  // namespace tales::app
