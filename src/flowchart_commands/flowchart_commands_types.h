#pragma once
// The application's own flowchart commands: message sending, content scenes and particles.

namespace tales {

void RegisterFlowchartCommandTypes();

}  // namespace tales
