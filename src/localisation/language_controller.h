#pragma once
// Decides the language of the scene ("ru" or "en") when the scene starts, keeps it under the
// preference key kLanguageKey, swaps the scene's localised elements to it and tells a flowchart
// which language is in force by running its block "RU" or "EN".

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"
#include "localisation/language.h"
#include "localisation/localised_elements.h"

namespace tales {

class LanguageController : public Component {
 public:
  // The language in force, and the configured one when nothing is stored or it is forced.
  std::string currentLang = "ru";
  bool forceCurrentLanguage = false;
  // Takes precedence over forceCurrentLanguage.
  bool autoDetect = false;
  ComponentRef<Flowchart> flowchart;
  std::vector<LButton> buttons;
  std::vector<LText> texts;
  std::vector<LTextMesh> textmeshes;
  std::vector<LImage> images;
  std::vector<LSprites> sprites;

  // Applies the stored language, or the current one when none is stored, to every element,
  // stores it as "en" or "ru" and runs the matching block. Callable by name.
  void UpdateLang();
  // Stores `lang` as given, then updates. Callable by name with the language as argument.
  void SetCurrentLanguage(const std::string& lang);

  void OnStart() override;
  // Targets that carry no display of their element's kind.
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<LanguageController>& type);
  std::string DumpState() const override;

 private:
  void SwapElements(Language language) const;
};

}  // namespace tales
