#pragma once
// 2D lights. A global light sets the light of whole sorting layers: what they show is multiplied
// by its colour times its intensity (0 is dark, 1 with white is the scene as authored). A point
// light adds light around its object, strongest at the centre and fading to nothing at its
// radius. A light lights the sorting layers it lists, or all of them when it lists none.

#include <string>
#include <vector>

#include "base/math.h"
#include "engine/drawable.h"
#include "engine/type_registry.h"

namespace tales {

enum class LightKind { Global, Point };
template <>
struct EnumNames<LightKind> {
  static constexpr std::pair<const char*, LightKind> values[] = {{"global", LightKind::Global},
                                                                 {"point", LightKind::Point}};
};

class Light2D : public FrameEffect {
 public:
  LightKind lightType = LightKind::Global;
  Color color;
  float intensity = 1;
  float radius = 1;   // world units, of a point light
  float falloff = 1;  // how fast a point light fades: 1 evenly, more keeps it near the centre
  std::vector<std::string> targetSortingLayers;  // none: every layer

  // The colour times the intensity; a negative intensity counts as 0.
  Color Strength() const;
  void SetIntensity(float value) { intensity = value; }
  // The light where its object stands, its radius grown with the object's scale.
  void AddTo(DrawList& list) const override;

  static void Describe(TypeBuilder<Light2D>& type);
  std::string DumpState() const override;
};

}  // namespace tales
