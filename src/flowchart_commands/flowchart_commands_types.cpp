/*
 * Adds the application's own commands to the global registry, each under a string equal to its
 * class name, which is how scene data refers to it.
 */
#include "flowchart_commands/flowchart_commands_types.h"

#include "engine/type_registry.h"
#include "flowchart_commands/load_addressable.h"
#include "flowchart_commands/message_commands.h"
#include "flowchart_commands/particle_commands.h"

namespace tales {

void RegisterFlowchartCommandTypes() {
  // DescribeCommand takes over the Command base, so RegisterFlowchartTypes has to fill this same
  // registry before these commands are registered.
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<CallStatistics>("CallStatistics", TypeKind::Command);
  registry.Register<FlowLoad>("FlowLoad", TypeKind::Command);
  registry.Register<LoadAddressable>("LoadAddressable", TypeKind::Command);
  registry.Register<ParticlesScript_star>("ParticlesScript_star", TypeKind::Command);
  registry.Register<StartPartLevel2>("StartPartLevel2", TypeKind::Command);
  registry.Register<StartPrtlevel3>("StartPrtlevel3", TypeKind::Command);
  registry.Register<StartPrtlevel31>("StartPrtlevel31", TypeKind::Command);
  registry.Register<StartParticles41>("StartParticles41", TypeKind::Command);
  registry.Register<StartParticlesLevel4>("StartParticlesLevel4", TypeKind::Command);
}

}  // namespace tales
