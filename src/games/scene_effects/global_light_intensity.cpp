/*
 * Takes the light of its own object at start and sets it to full intensity on request; without a
 * light the request does nothing.
 */
#include "games/scene_effects/global_light_intensity.h"

#include "engine/game_object.h"

namespace tales {

void globallightintensity::Describe(TypeBuilder<globallightintensity>& type) {
  type.Help("Sets the intensity of its object's 2D light to 1 when LightOn is called.")
      .Field("globallight2d", &globallightintensity::globallight2d)
      .Method("LightOn", &globallightintensity::LightOn);
}

void globallightintensity::OnStart() {
  // This replaces any reference the scene gave the field.
  globallight2d = ComponentRef<Light2D>(gameObject().ref());
}

void globallightintensity::LightOn() {
  if (Light2D* light = globallight2d.get()) light->SetIntensity(1);
}

}  // namespace tales
