#pragma once
// The live particles of one system, field by field in arrays of a fixed capacity, so a frame
// walks each field in order and nothing is allocated once the arrays are made.

#include <cstddef>
#include <vector>

#include "base/math.h"

namespace tales {

struct NewParticle {
  Vec2 position;
  Vec2 velocity;
  float lifetime = 1;  // seconds
  float size = 1;      // world units across
  Color color;
};

class ParticleBuffer {
 public:
  // Room for `capacity` particles; the live ones beyond it are dropped.
  void Reserve(std::size_t capacity);
  std::size_t capacity() const { return x_.size(); }
  std::size_t size() const { return count_; }

  // False, adding nothing, when the buffer is full.
  bool Add(const NewParticle& particle);
  // Ages every particle by `seconds`, drops those past their lifetime and moves the rest.
  void Step(float seconds, Vec2 gravity);
  void Clear() { count_ = 0; }

  Vec2 Position(std::size_t i) const { return {x_[i], y_[i]}; }
  Vec2 Velocity(std::size_t i) const { return {vx_[i], vy_[i]}; }
  // From 0 when born to 1 at the end of its life.
  float LifeShare(std::size_t i) const { return age_[i] / lifetime_[i]; }
  float Size(std::size_t i) const { return size_[i]; }
  const Color& StartColor(std::size_t i) const { return color_[i]; }

 private:
  void MoveLastTo(std::size_t i);

  std::size_t count_ = 0;
  std::vector<float> x_, y_, vx_, vy_, age_, lifetime_, size_;
  std::vector<Color> color_;
};

}  // namespace tales
