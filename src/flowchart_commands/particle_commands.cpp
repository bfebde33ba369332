/*
 * Registers six particle command kinds and carries out the wait they share. Each Describe goes
 * through DescribeParticles, which exposes the same field and method for every kind and differs
 * only in the menu entry. A command stays in its block until PlayParticles calls Continue, while
 * the "level3" kinds also start that block from OnStart.
 */
#include "flowchart_commands/particle_commands.h"

#include "base/log.h"
#include "engine/game_object.h"

namespace tales {
namespace {

const CommandMenu kParticlesMenu{"Animation", "Particles4-1", "StartVFX"};
// Not offered in the command menu; older scenes hold them.
const CommandMenu kUnlisted{"", "",
                            "Waits until PlayParticles starts the particles of its object."};

template <class T>
TypeBuilder<T>& DescribeParticles(TypeBuilder<T>& type, const CommandMenu& menu) {
  return DescribeCommand(type, menu)
      .Field("flowchart", &T::flowchart)
      .Method("PlayParticles", &T::PlayParticles);
}

}  // namespace

void ParticleCommand::PlayParticles() {
  // Stored even when the object has no particle system; get() then yields null and the start is
  // skipped.
  addParticle = ComponentRef<ParticleSystem>(gameObject().ref());
  if (ParticleSystem* particles = addParticle.get()) {
    particles->Play();
    particles->EnableEmission();
  }
  // Stands outside the check so that an object without a particle system does not hold its block
  // for good.
  Continue();
}

std::string ParticleCommand::DumpState() const {
  return IsExecuting() ? "waits for PlayParticles" : "";
}

void ParticlesScript_star::Describe(TypeBuilder<ParticlesScript_star>& type) {
  DescribeParticles(type, kParticlesMenu)
      .Method("StopParticles", &ParticlesScript_star::StopParticles);
}

void ParticlesScript_star::StopParticles() {
  if (auto* particles = gameObject().GetComponent<ParticleSystem>()) particles->DisableEmission();
}

void StartParticles41::Describe(TypeBuilder<StartParticles41>& type) {
  DescribeParticles(type, kParticlesMenu);
}

void StartParticlesLevel4::Describe(TypeBuilder<StartParticlesLevel4>& type) {
  DescribeParticles(type, kParticlesMenu);
}

void StartPartLevel2::Describe(TypeBuilder<StartPartLevel2>& type) {
  DescribeParticles(type, kUnlisted);
}

void StartPrtlevel3::Describe(TypeBuilder<StartPrtlevel3>& type) {
  DescribeParticles(type, kUnlisted);
}

void StartPrtlevel3::OnStart() {
  if (Flowchart* chart = flowchart.get())
    chart->ExecuteBlock(kBlock);
  else
    Log(type().name + " on '" + gameObject().name + "' has no flowchart to run " + kBlock);
}

// Reports one problem at most: without a flowchart there is nothing to search for the block.
void StartPrtlevel3::ValidateCommand(std::vector<std::string>& problems) const {
  Flowchart* chart = flowchart.get();
  if (chart == nullptr)
    problems.push_back(std::string("no flowchart to run ") + kBlock);
  else if (chart->FindBlock(kBlock) == nullptr)
    problems.push_back("the flowchart has no block named '" + std::string(kBlock) + "'");
}

// Only the description is its own; the run of "level3" and its check are inherited from
// StartPrtlevel3.
void StartPrtlevel31::Describe(TypeBuilder<StartPrtlevel31>& type) {
  DescribeParticles(type, kUnlisted);
}

}  // namespace tales
