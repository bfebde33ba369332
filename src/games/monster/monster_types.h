#pragma once

namespace tales {

// Registers the components of the monster counting game.
void RegisterMonsterTypes();

}  // namespace tales
