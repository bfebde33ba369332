#pragma once
// Shared inside the flowchart runtime: places for log lines and problems, and the registration
// of the generic commands.

#include <string>

#include "engine/type_registry.h"

namespace tales {

class GameObject;

namespace flowchart {

// "Canvas/Story/Start": the object's names from its root.
std::string ObjectPath(const GameObject& object);

void RegisterObjectCommands(TypeRegistry& registry);    // SetActive, SetText, CallMethod
void RegisterFlowCommands(TypeRegistry& registry);      // Wait, ExecuteBlock, LoadScene
void RegisterVariableCommands(TypeRegistry& registry);  // SetVariable

}  // namespace flowchart
}  // namespace tales
