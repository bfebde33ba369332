/*
 * Enters the five two-language records and the two language components in the global type
 * registry.
 */
#include "localisation/localisation_types.h"

#include "engine/type_registry.h"
#include "localisation/language_button.h"
#include "localisation/language_controller.h"
#include "localisation/localised_elements.h"

namespace tales {

void RegisterLocalisationTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  // A record's name comes from the ElementNames its template was given, so the registry and the
  // controller's log lines use the same one.
  registry.Register<LButton>(LButton::kTypeName, TypeKind::Record);
  registry.Register<LImage>(LImage::kTypeName, TypeKind::Record);
  registry.Register<LSprites>(LSprites::kTypeName, TypeKind::Record);
  registry.Register<LText>(LText::kTypeName, TypeKind::Record);
  registry.Register<LTextMesh>(LTextMesh::kTypeName, TypeKind::Record);
  registry.Register<LanguageController>("LanguageController");
  registry.Register<LanguageButton>("LanguageButton");
}

}  // namespace tales
