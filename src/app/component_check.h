#pragma once
// Each component's own check of the structure it expects (named children, targets, methods).

#include "app/validation.h"

namespace tales::app {

void CheckComponents(const ParsedScene& scene, ValidationReport& report);

}  // namespace tales::app
