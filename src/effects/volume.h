#pragma once
// Post-processing volumes. A volume's bloom makes the bright parts of the frame glow into their
// neighbourhood, in a tint. Each setting counts only when its override flag is on; otherwise the
// setting keeps its default, so a volume that overrides nothing changes nothing.

#include <string>

#include "base/math.h"
#include "engine/draw_list.h"
#include "engine/drawable.h"
#include "engine/type_registry.h"

namespace tales {

struct Bloom {
  static constexpr const char* kTypeName = "Bloom";
  bool intensityOverride = false;
  float intensity = 0;
  bool tintOverride = false;
  Color tint;
  bool thresholdOverride = false;
  float threshold = 0.9f;

  // The settings in force: the overridden ones, the defaults for the rest.
  BloomCommand Effective() const;
  static void Describe(TypeBuilder<Bloom>& type);
};

class Volume : public FrameEffect {
 public:
  Bloom bloom;

  // Sets the intensity and overrides it; a negative one counts as 0.
  void SetBloomIntensity(float value);
  // Sets the tint and overrides it.
  void SetBloomTint(Color value);
  // The frame's bloom, when this is the frame's first volume.
  void AddTo(DrawList& list) const override { list.SetBloom(bloom.Effective()); }

  static void Describe(TypeBuilder<Volume>& type);
  std::string DumpState() const override;
};

}  // namespace tales
