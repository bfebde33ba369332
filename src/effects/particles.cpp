/*
 * Keeps the live particles packed in slots 0 to count_ - 1 of parallel arrays. Add fills the next
 * slot, and Step closes the gap of an ended particle with the last one, so indices and order may
 * change at each step.
 */
#include "effects/particles.h"

namespace tales {

void ParticleBuffer::Reserve(std::size_t capacity) {
  // Every array must get the same length, since capacity() reads x_ alone and Add trusts it for
  // the rest.
  for (auto* field : {&x_, &y_, &vx_, &vy_, &age_, &lifetime_, &size_})
    field->resize(capacity);
  color_.resize(capacity);
  if (count_ > capacity) count_ = capacity;
}

bool ParticleBuffer::Add(const NewParticle& particle) {
  if (count_ == capacity()) return false;
  std::size_t i = count_++;
  x_[i] = particle.position.x;
  y_[i] = particle.position.y;
  vx_[i] = particle.velocity.x;
  vy_[i] = particle.velocity.y;
  age_[i] = 0;
  lifetime_[i] = particle.lifetime;
  size_[i] = particle.size;
  color_[i] = particle.color;
  return true;
}

// Needs i below count_; the last particle itself is just copied onto its own slot.
void ParticleBuffer::MoveLastTo(std::size_t i) {
  std::size_t last = --count_;
  x_[i] = x_[last];
  y_[i] = y_[last];
  vx_[i] = vx_[last];
  vy_[i] = vy_[last];
  age_[i] = age_[last];
  lifetime_[i] = lifetime_[last];
  size_[i] = size_[last];
  color_[i] = color_[last];
}

void ParticleBuffer::Step(float seconds, Vec2 gravity) {
  // The ended ones go first, so the moving loops below run over live particles alone.
  for (std::size_t i = 0; i < count_;) {
    age_[i] += seconds;
    if (age_[i] >= lifetime_[i])
      MoveLastTo(i);  // the moved one is aged in its new place
    else
      ++i;
  }
  float dvx = gravity.x * seconds, dvy = gravity.y * seconds;
  for (std::size_t i = 0; i < count_; ++i) {
    vx_[i] += dvx;
    vy_[i] += dvy;
  }
  // Positions use the velocities already changed by gravity: from rest, with gravity.y -10 and 0.1
  // seconds, vy becomes -1 and y moves by -0.1.
  for (std::size_t i = 0; i < count_; ++i) {
    x_[i] += vx_[i] * seconds;
    y_[i] += vy_[i] * seconds;
  }
}

}  // namespace tales
