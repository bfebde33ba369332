#pragma once
// The texts of scene files that cannot fit their boxes even at their smallest size, laid out as
// the renderer lays them out at the design resolution: Text widgets with both variants of their
// localised texts, and the labels of drawn sprites. Each is a problem: on screen such a text is
// broken inside its words and cut at the top and bottom of its box, so a child cannot read it.

#include "app/validation.h"

namespace tales::app {

// One problem per text, naming the scene file, the object (or the sprite) and the text.
void CheckTextFit(const ParsedScene& scene, ValidationReport& report);

}  // namespace tales::app
