/*
 * Hands a light to the draw list and describes its fields for loading. AddTo works out strength,
 * position and radius anew on each call, so a change of intensity or of the object's placement
 * shows the next time it runs.
 */
#include "effects/light_2d.h"

#include <algorithm>
#include <cmath>

#include "effects/checks.h"
#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/sorting_layers.h"

namespace tales {

// The floor at 0 matters because SetIntensity stores a value without the check loading makes.
// There is no upper limit: red 0.5 at intensity 4 gives 2. The colour's own alpha is not used.
Color Light2D::Strength() const {
  float share = std::max(intensity, 0.0f);
  return {color.r * share, color.g * share, color.b * share, 1};
}

void Light2D::AddTo(DrawList& list) const {
  // The radius follows the x scale alone, without its sign, so a mirrored object with scale -2 and
  // radius 3 lights 6 units.
  list.AddLight({.global = lightType == LightKind::Global,
                 .strength = Strength(),
                 .position = gameObject().WorldPosition().xy(),
                 .radius = radius * std::abs(gameObject().WorldScale().x),
                 .falloff = falloff,
                 .layers = targetSortingLayers});
}

void Light2D::Describe(TypeBuilder<Light2D>& type) {
  type.Help(
          "A 2D light: global (multiplies the layers it lights) or a point light that brightens "
          "around it.")
      .Field("lightType", &Light2D::lightType)
      .Field("color", &Light2D::color)
      .Field("intensity", &Light2D::intensity, checks::AtLeastZero)
      .Field("radius", &Light2D::radius, checks::AtLeastZero)
      .Field("falloff", &Light2D::falloff, checks::AboveZero)
      .Field("targetSortingLayers", &Light2D::targetSortingLayers, KnownSortingLayers)
      .Method("SetIntensity", &Light2D::SetIntensity);
}

std::string Light2D::DumpState() const {
  return std::string(lightType == LightKind::Global ? "global" : "point") + " light " +
         checks::Shown(intensity);
}

}  // namespace tales
