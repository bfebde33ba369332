/*
 * Enters the content components in the global registry under fixed string names, which do not
 * follow the C++ identifiers: renaming a class leaves its registered name as it was until the
 * string is changed too.
 */
#include "content/content_types.h"

#include "content/addressables_manager.h"
#include "content/install_package_button.h"
#include "content/load_scene_script.h"
#include "content/load_script.h"
#include "content/read_aloud.h"
#include "engine/type_registry.h"

namespace tales {

void RegisterContentTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<AddressablesManager>("AddressablesManager");
  registry.Register<LoadSceneScript>("LoadSceneScript");
  registry.Register<LoadSceneScriptOld>("LoadSceneScriptOld");
  registry.Register<LoadScript>("LoadScript");
  registry.Register<InstallPackageButton>("InstallPackageButton");
  registry.Register<ErrorWindow>("ErrorWindow");
  registry.Register<ReadAloud>("ReadAloud");
}

}  // namespace tales
