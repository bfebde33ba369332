/*
 * Runs the Validate method of each component in a scene and passes its findings to the report,
 * prefixed with the component's place.
 */
#include "app/component_check.h"

#include "engine/component.h"

namespace tales::app {

void CheckComponents(const ParsedScene& scene, ValidationReport& report) {
  scene.ForEachComponent([&](const Component& component) {
    std::vector<std::string> found;
    component.Validate(found);
    for (const std::string& problem : found)
      report.Problem(scene.Place(component) + ": " + problem);
  });
}

}  // namespace tales::app
