#pragma once
// Commands that hold their block until scene content calls PlayParticles on them: that starts
// the particle system on the command's own object, switches its emission on and lets the block
// go on. Six kinds, as older scenes name them; two run the block "level3" of their flowchart
// before the first frame, and one can switch the emission off again.

#include <string>
#include <vector>

#include "effects/particle_system.h"
#include "flowchart/flowchart.h"

namespace tales {

class ParticleCommand : public Command {
 public:
  ComponentRef<Flowchart> flowchart;         // read by the kinds that run "level3"
  ComponentRef<ParticleSystem> addParticle;  // the system PlayParticles started last

  void OnEnter() override {}
  // Looks the system up on the own object each time, so one that was stopped emits again.
  void PlayParticles();
  std::string DumpState() const override;
};

class ParticlesScript_star : public ParticleCommand {
 public:
  static void Describe(TypeBuilder<ParticlesScript_star>& type);
  // Switches the emission of the system on the own object off.
  void StopParticles();
};

class StartParticles41 : public ParticleCommand {
 public:
  static void Describe(TypeBuilder<StartParticles41>& type);
};

class StartParticlesLevel4 : public ParticleCommand {
 public:
  static void Describe(TypeBuilder<StartParticlesLevel4>& type);
};

class StartPartLevel2 : public ParticleCommand {
 public:
  static void Describe(TypeBuilder<StartPartLevel2>& type);
};

// Runs the block "level3" of `flowchart` once before the first frame.
class StartPrtlevel3 : public ParticleCommand {
 public:
  static constexpr const char* kBlock = "level3";
  static void Describe(TypeBuilder<StartPrtlevel3>& type);
  void OnStart() override;

 protected:
  void ValidateCommand(std::vector<std::string>& problems) const override;
};

class StartPrtlevel31 : public StartPrtlevel3 {
 public:
  static void Describe(TypeBuilder<StartPrtlevel31>& type);
};

}  // namespace tales
