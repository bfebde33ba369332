#pragma once
// Registers the language controller and the localised element records. Needs the engine's
// types registered first.

namespace tales {

void RegisterLocalisationTypes();

}  // namespace tales
