#pragma once
// Registers every component, command and record type of the application with the engine.

namespace tales::app {

void RegisterAllTypes();

}  // namespace tales::app
