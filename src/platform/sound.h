#pragma once
// Sound players: a clip on a scene object.

#include <string>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/type_registry.h"

namespace tales {

class AudioSource : public Component {
 public:
  SoundRef clip;  // none: silent

  static void Describe(TypeBuilder<AudioSource>& type);
  std::string DumpState() const override;
};

}  // namespace tales
