#pragma once
// Turns the 2D light of its own object full on when called (a page that was dark lights up).

#include "effects/light_2d.h"
#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class globallightintensity : public Component {
 public:
  ComponentRef<Light2D> globallight2d;  // the light of its own object, taken at start

  static void Describe(TypeBuilder<globallightintensity>& type);
  void OnStart() override;
  // Intensity exactly 1, whatever it was.
  void LightOn();
};

}  // namespace tales
