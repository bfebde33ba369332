/*
 * Makes AudioSource known to the type registry under its own name.
 */
#include "sound/sound_types.h"

#include "engine/type_registry.h"
#include "sound/sound.h"

namespace tales {

void RegisterSoundTypes(TypeRegistry& registry) {
  registry.Register<AudioSource>("AudioSource");
}

}  // namespace tales
