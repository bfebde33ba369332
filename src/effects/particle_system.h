#pragma once
// Particle systems: an emitter on its object that sends out particles over time and in bursts,
// each with its own lifetime, speed, size and colour drawn between two ends, changing size and
// colour over its life and falling with gravity. The live ones are drawn in the object's place
// in the drawing order as one batch of textured quads.

#include <cstdint>
#include <string>
#include <vector>

#include "base/math.h"
#include "effects/particles.h"
#include "effects/ranges.h"
#include "engine/draw_list.h"
#include "engine/drawable.h"
#include "engine/random.h"
#include "engine/type_registry.h"

namespace tales {

enum class EmitterShape { Point, Circle, Box };
template <>
struct EnumNames<EmitterShape> {
  static constexpr std::pair<const char*, EmitterShape> values[] = {
      {"point", EmitterShape::Point}, {"circle", EmitterShape::Circle}, {"box", EmitterShape::Box}};
};

// Local particles move with their object; world ones stay where they were sent out.
enum class SimulationSpace { Local, World };
template <>
struct EnumNames<SimulationSpace> {
  static constexpr std::pair<const char*, SimulationSpace> values[] = {
      {"local", SimulationSpace::Local}, {"world", SimulationSpace::World}};
};

// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  static constexpr const char* kTypeName = "ParticleBurst";
  float time = 0;
  int count = 0;

  static void Describe(TypeBuilder<ParticleBurst>& type);
};

// Multipliers of a particle's start size or colour at its birth and at the end of its life.
struct SizeOverLifetime {
  static constexpr const char* kTypeName = "SizeOverLifetime";
  float start = 1;
  float end = 1;

  static void Describe(TypeBuilder<SizeOverLifetime>& type);
};

struct ColorOverLifetime {
  static constexpr const char* kTypeName = "ColorOverLifetime";
  Color start;
  Color end;

  static void Describe(TypeBuilder<ColorOverLifetime>& type);
};

class ParticleSystem : public Drawable {
 public:
  // More would cost a frame far beyond what a scene can show.
  static constexpr int kLargestMaxParticles = 100000;

  float duration = 5;  // seconds of one cycle
  bool looping = true;
  bool playOnStart = true;
  FloatRange startLifetime{5, 5};
  FloatRange startSpeed{5, 5};
  FloatRange startSize{1, 1};
  ColorRange startColor;
  SizeOverLifetime sizeOverLifetime;
  ColorOverLifetime colorOverLifetime;
  Vec2 gravity;  // world units per second squared

  bool emissionEnabled = true;
  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;

  EmitterShape shape = EmitterShape::Point;
  float radius = 1;  // of a circle
  Vec2 boxSize{1, 1};
  Vec2 direction{0, 1};     // particles head this way, spread about it
  float spreadAngle = 360;  // degrees

  int maxParticles = 1000;
  SpriteRef sprite;  // none: a soft round dot
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int seed = 0;  // 0: a different sequence each run

  // Starts a stopped system from the start of its cycle; a playing one goes on.
  void Play();
  // Ends the emission; the live particles finish their lives.
  void Stop();
  // Removes the live particles at once.
  void Clear();
  void EnableEmission() { emissionEnabled = true; }
  void DisableEmission() { emissionEnabled = false; }
  // Between Play and Stop, or the end of a one-shot's duration.
  bool IsPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const ParticleBuffer& particles() const { return particles_; }

  // Moves the system on by `seconds`: emits, ages and moves. Frames do this with the game time.
  void Simulate(float seconds);

  void OnStart() override;
  void OnUpdate() override;
  void Draw(DrawList& list) const override;
  static void Describe(TypeBuilder<ParticleSystem>& type);
  std::string DumpState() const override;

 private:
  // Emits for a stretch [from, to) of the current cycle.
  void EmitDuring(double from, double to, double seconds);
  void Emit(int count);
  void Prepare();

  ParticleBuffer particles_;
  RandomGenerator random_;
  bool seeded_ = false;
  bool playing_ = false;
  double time_ = 0;      // into the current cycle
  double emitDebt_ = 0;  // a share of a particle owed by the rate
  mutable std::vector<Vertex> vertices_;
  mutable std::vector<int> indices_;
};

}  // namespace tales
