/*
 * Turns a volume's bloom fields into the settings a frame uses. Effective starts from
 * BloomCommand's defaults and replaces those whose override flag is on.
 */
#include "effects/volume.h"

#include <algorithm>

#include "effects/checks.h"

namespace tales {

BloomCommand Bloom::Effective() const {
  BloomCommand settings;
  // Clamped here as well as in the setter, because the public field can be written directly: -2
  // counts as 0.
  if (intensityOverride) settings.intensity = std::max(intensity, 0.0f);
  if (tintOverride) settings.tint = tint;
  // Kept within 0 to 1, so 1.5 becomes 1.
  if (thresholdOverride) settings.threshold = std::clamp(threshold, 0.0f, 1.0f);
  return settings;
}

void Bloom::Describe(TypeBuilder<Bloom>& type) {
  type.Help("A glow around the bright parts of the frame, with its intensity, tint and threshold.")
      .Field("intensityOverride", &Bloom::intensityOverride)
      .Field("intensity", &Bloom::intensity)
      .Field("tintOverride", &Bloom::tintOverride)
      .Field("tint", &Bloom::tint)
      .Field("thresholdOverride", &Bloom::thresholdOverride)
      .Field("threshold", &Bloom::threshold);
}

void Volume::SetBloomIntensity(float value) {
  // Without the flag, Effective would ignore the new value.
  bloom.intensityOverride = true;
  bloom.intensity = std::max(value, 0.0f);
}

void Volume::SetBloomTint(Color value) {
  bloom.tintOverride = true;
  bloom.tint = value;
}

void Volume::Describe(TypeBuilder<Volume>& type) {
  type.Help("Effects laid over the whole frame, such as bloom.")
      .Field("bloom", &Volume::bloom)
      .Method("SetBloomIntensity", &Volume::SetBloomIntensity)
      .Note("bloom", "a setting counts only with its override flag on");
}

std::string Volume::DumpState() const {
  // Shows the intensity in force, so a field of 2 with its flag off is shown as the default 0.
  return "bloom " + checks::Shown(bloom.Effective().intensity);
}

}  // namespace tales
