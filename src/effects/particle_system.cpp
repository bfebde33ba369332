/*
 * Lets out particles, moves them and draws them as one batch of quads. OnUpdate calls Simulate,
 * which moves the live particles and then walks the emitter's cycle; EmitDuring works out how many
 * are due in each stretch, and Emit creates them in particles_, whose capacity limits how many
 * live at once. Stop ends the emission while Simulate goes on stepping the live ones; Clear
 * empties the pool but leaves the cycle running. Random values come from the one generator
 * random_, so changing the order of draws in Emit changes what a given seed produces.
 */
#include "effects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/checks.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sorting_layers.h"

namespace tales {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// Drawn for systems without a sprite of their own.
const Sprite& SoftDot() {
  // Built on first use and kept for the rest of the run, because Draw passes its address to the
  // draw list.
  static const Sprite dot = [] {
    Sprite made;
    made.name = "soft dot";
    made.shape = SpriteShape::SoftDot;
    return made;
  }();
  return dot;
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Positive angles turn counterclockwise with y up: (1, 0) turned by a quarter becomes (0, 1).
Vec2 Turned(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& type) {
  type.Help("A number of particles let out at once at a time of the cycle.")
      .Field("time", &ParticleBurst::time, checks::AtLeastZero)
      .Field("count", &ParticleBurst::count, [](int given) {
        if (given < 0 || given > ParticleSystem::kLargestMaxParticles)
          throw DataError("must be from 0 to " +
                          std::to_string(ParticleSystem::kLargestMaxParticles) + ", not " +
                          std::to_string(given));
      });
}

void SizeOverLifetime::Describe(TypeBuilder<SizeOverLifetime>& type) {
  type.Help("How a particle's size changes from its birth to its end.")
      .Field("start", &SizeOverLifetime::start, checks::AtLeastZero)
      .Field("end", &SizeOverLifetime::end, checks::AtLeastZero);
}

void ColorOverLifetime::Describe(TypeBuilder<ColorOverLifetime>& type) {
  type.Help("How a particle's colour changes from its birth to its end.")
      .Field("start", &ColorOverLifetime::start)
      .Field("end", &ColorOverLifetime::end);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
  type.Help("Sparks, stars and dust: particles let out over time or in bursts, drawn in one batch.")
      .Field("duration", &ParticleSystem::duration, checks::AboveZero)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnStart", &ParticleSystem::playOnStart)
      .Field("startLifetime", &ParticleSystem::startLifetime, checks::AboveZeroRange)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize, checks::AtLeastZeroRange)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .Field("rateOverTime", &ParticleSystem::rateOverTime, checks::AtLeastZero)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("radius", &ParticleSystem::radius, checks::AtLeastZero)
      .Field("boxSize", &ParticleSystem::boxSize,
             [](Vec2 size) {
               if (size.x < 0 || size.y < 0) throw DataError("must not be negative");
             })
      .Field("direction", &ParticleSystem::direction)
      .Field("spreadAngle", &ParticleSystem::spreadAngle, checks::AtLeastZero)
      .Field("maxParticles", &ParticleSystem::maxParticles,
             [](int count) {
               if (count < 0 || count > kLargestMaxParticles)
                 throw DataError("must be from 0 to " + std::to_string(kLargestMaxParticles) +
                                 ", not " + std::to_string(count));
             })
      .Field("sprite", &ParticleSystem::sprite)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("seed", &ParticleSystem::seed)
      .Field("sortingLayerName", &ParticleSystem::sortingLayerName, KnownSortingLayer)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("EnableEmission", &ParticleSystem::EnableEmission)
      .Method("DisableEmission", &ParticleSystem::DisableEmission)
      .Note("maxParticles", "at most " + std::to_string(kLargestMaxParticles));
}

// Called by both Play and Simulate, so it must be cheap to repeat. The generator is seeded once; a
// later Play goes on with the sequence instead of repeating it. Seed 0 means no fixed seed.
void ParticleSystem::Prepare() {
  if (!seeded_) {
    random_ = seed != 0 ? RandomGenerator(static_cast<std::uint64_t>(seed)) : RandomGenerator();
    seeded_ = true;
  }
  // Clamped again here because the field can change after the check made at loading, and a
  // negative value would become a huge size.
  auto capacity = static_cast<std::size_t>(std::clamp(maxParticles, 0, kLargestMaxParticles));
  if (particles_.capacity() != capacity) particles_.Reserve(capacity);
}

void ParticleSystem::Play() {
  Prepare();
  // Playing again in mid-cycle changes nothing. After a Stop or a finished cycle, the cycle starts
  // over from 0 and the fraction of a particle still owed is dropped, while live particles stay.
  if (playing_) return;
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.Clear();
}

void ParticleSystem::OnStart() {
  if (playOnStart) Play();
}

void ParticleSystem::OnUpdate() {
  Simulate(static_cast<float>(engine().time().deltaTime));
}

void ParticleSystem::Simulate(float seconds) {
  // A paused game gives a step of 0, which neither moves nor emits anything.
  if (seconds <= 0) return;
  Prepare();
  // The live ones move first; those born in this step start where they are sent out.
  particles_.Step(seconds, gravity);
  double left = seconds;
  // Splits the step where a cycle ends. With duration 1, time_ 0.9 and a looping step of 0.3, it
  // emits for 0.9 to 1, then for 0 to 0.2, so bursts early in the new cycle are not missed.
  while (playing_ && left > 0) {
    double span = std::min(left, static_cast<double>(duration) - time_);
    EmitDuring(time_, time_ + span, span);
    time_ += span;
    left -= span;
    // Short of the cycle's end the stretch has used up the step, so the loop ends.
    if (time_ < duration) continue;
    time_ = 0;
    // This also ends the loop, dropping the rest of the step.
    if (!looping) playing_ = false;
  }
}

void ParticleSystem::EmitDuring(double from, double to, double seconds) {
  // Leaves before the debt grows, so enabling emission again releases no backlog. The cycle's time
  // still runs, and bursts it passes meanwhile are skipped.
  if (!emissionEnabled) return;
  // Fractions carry over between steps: at 10 a second and steps of 0.016, each adds 0.16, so the
  // seventh reaches 1.12, lets one out and keeps 0.12.
  emitDebt_ += rateOverTime * seconds;
  auto owed = static_cast<int>(std::floor(emitDebt_));
  // The debt is settled whether or not the pool has room, so a full pool builds up no backlog.
  emitDebt_ -= owed;
  Emit(owed);
  // The start of the stretch counts and its end does not, so a burst at 0.5 fires once when one
  // stretch ends there and the next begins. A burst set at the duration or later is not reached.
  for (const ParticleBurst& burst : bursts)
    if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::Emit(int count) {
  const GameObject& object = gameObject();
  bool world = simulationSpace == SimulationSpace::World;
  // World particles take on the object's rotation at birth. Local ones are turned in Draw, so
  // turning them here would do it twice.
  float turn = world ? object.WorldRotation() * kRadiansPerDegree : 0;
  float heading = std::atan2(direction.y, direction.x);
  // Once the pool is full, the rest of the count is dropped, not saved for later.
  for (int n = 0; n < count && particles_.size() < particles_.capacity(); ++n) {
    Vec2 offset;
    if (shape == EmitterShape::Circle) {
      // The square root spreads particles evenly over the disc: a draw of 0.25 reaches half the
      // radius, which encloses a quarter of the area. Without it they would crowd the centre.
      float reach = radius * std::sqrt(random_.NextUnit());
      float angle = 2 * std::numbers::pi_v<float> * random_.NextUnit();
      offset = {reach * std::cos(angle), reach * std::sin(angle)};
    } else if (shape == EmitterShape::Box) {
      offset.x = (random_.NextUnit() - 0.5f) * boxSize.x;
      offset.y = (random_.NextUnit() - 0.5f) * boxSize.y;
    }
    // spreadAngle is the full width: 30 gives up to 15 degrees on either side. Just the angle of
    // `direction` counts, not its length.
    float angle = heading + (random_.NextUnit() - 0.5f) * spreadAngle * kRadiansPerDegree;
    float speed = startSpeed.Draw(random_);
    NewParticle particle;
    // A world position is fixed at birth and does not follow the object afterwards; a local one
    // stays relative to it.
    particle.position = world ? object.TransformPoint({offset.x, offset.y, 0}).xy() : offset;
    particle.velocity = Turned({std::cos(angle) * speed, std::sin(angle) * speed}, turn);
    particle.lifetime = startLifetime.Draw(random_);
    particle.size = startSize.Draw(random_);
    particle.color = startColor.Draw(random_);
    particles_.Add(particle);
  }
}

void ParticleSystem::Draw(DrawList& list) const {
  std::size_t count = particles_.size();
  if (count == 0) return;
  const Sprite& picture = sprite ? *sprite : SoftDot();
  // A shape's own colour tints its particles; an image sprite's colour is left out.
  Color base = picture.shape == SpriteShape::Image ? Color{} : picture.color;
  // Local particles go through the object's placement, worked out once for the batch.
  bool local = simulationSpace == SimulationSpace::Local;
  const GameObject& object = gameObject();
  Vec2 origin = object.WorldPosition().xy();
  Vec3 scale = object.WorldScale();
  float turn = object.WorldRotation() * kRadiansPerDegree;
  // Local sizes follow the x scale without its sign, so mirroring flips positions but not the
  // quads. World particles ignore the object's scale here.
  float across = local ? std::abs(scale.x) : 1;

  // The buffers are members, so their memory is reused from frame to frame. The loop overwrites
  // each element.
  vertices_.resize(count * 4);
  indices_.resize(count * 6);
  for (std::size_t i = 0; i < count; ++i) {
    float share = particles_.LifeShare(i);
    Vec2 center = particles_.Position(i);
    if (local) center = origin + Turned({center.x * scale.x, center.y * scale.y}, turn);
    // Size 2 shrinking from 1 to 0 gives, at share 0.5 and scale 1, 2 * 0.5 / 2 = 0.5 on each side
    // of the centre.
    float half =
        particles_.Size(i) * Lerp(sizeOverLifetime.start, sizeOverLifetime.end, share) * across / 2;
    const Color& start = particles_.StartColor(i);
    const Color& a = colorOverLifetime.start;
    const Color& b = colorOverLifetime.end;
    Color color{start.r * Lerp(a.r, b.r, share) * base.r, start.g * Lerp(a.g, b.g, share) * base.g,
                start.b * Lerp(a.b, b.b, share) * base.b, start.a * Lerp(a.a, b.a, share) * base.a};
    Vertex* quad = &vertices_[i * 4];
    // Corners run clockwise from the top left, with texture row 0 at the top. The quads stay
    // upright even when the object is turned.
    quad[0] = {{center.x - half, center.y + half}, color, {0, 0}};
    quad[1] = {{center.x + half, center.y + half}, color, {1, 0}};
    quad[2] = {{center.x + half, center.y - half}, color, {1, 1}};
    quad[3] = {{center.x - half, center.y - half}, color, {0, 1}};
    // Indexes count from the start of the batch, so particle 3 begins at vertex 12. Its two
    // triangles share the diagonal from top left to bottom right.
    int first = static_cast<int>(i * 4);
    int* corners = &indices_[i * 6];
    corners[0] = first;
    corners[1] = first + 1;
    corners[2] = first + 2;
    corners[3] = first;
    corners[4] = first + 2;
    corners[5] = first + 3;
  }
  list.AddGeometry(&picture, vertices_, indices_);
}

// The count can be above 0 without "playing", as particles outlive the emission.
std::string ParticleSystem::DumpState() const {
  return std::to_string(particles_.size()) + " particles" + (playing_ ? ", playing" : "");
}

}  // namespace tales
