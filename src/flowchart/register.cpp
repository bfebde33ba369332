#include "flowchart/flowchart.h"
#include "flowchart/internal.h"

namespace tales {

void RegisterFlowchartTypes(TypeRegistry& registry) {
  // Commands refer to flowcharts and take over the Command base, so these come first.
  registry.Register<Flowchart>("Flowchart");
  registry.Register<Block>("Block");
  registry.Register<Command>("Command", TypeKind::Command);
  flowchart::RegisterObjectCommands(registry);
  flowchart::RegisterFlowCommands(registry);
  flowchart::RegisterVariableCommands(registry);
}

}  // namespace tales
