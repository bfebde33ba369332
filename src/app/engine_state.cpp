/*
 * Each call makes a new random generator, layout tools and audio listener, so two engines given
 * this state share none of them.
 */
#include "app/engine_state.h"

#include <memory>

#include "engine/random.h"
#include "engine/services.h"
#include "games/common/random_tools.h"
#include "sound/sound.h"

namespace tales {

void AddEngineState(Services& services) {
  services.Add(std::make_shared<Random>())
      .Add(std::make_shared<RandomTools>())
      .Add(std::make_shared<AudioListener>());
}

}  // namespace tales
