#pragma once
// Finds an object of the persistent or an open scene by its path from a root
// ("AddressablesManager/Window/TryAgain"), hidden ones too, unlike the engine's lookup, so a
// test can look at what does not show.

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace tales::testing {

// Throws when no such object exists.
GameObject& ObjectAt(const Engine& engine, const std::string& path);
// Whether that object shows, its parents considered.
bool ActiveAt(const Engine& engine, const std::string& path);

}  // namespace tales::testing
