#pragma once
// A curve of cubic segments sampled into vertices spaced evenly along it, and the questions a
// follower asks of it: the distance along it closest to a point, and the point and direction at a
// distance, with what happens past its ends.

#include <span>
#include <utility>
#include <vector>

#include "base/math.h"

namespace tales {

// Past an end a follower goes round again from the start, turns back, or stays at the end.
enum class EndOfPathInstruction { Loop, Reverse, Stop };

class VertexPath {
 public:
  // A spacing too fine for the curve's length widens to give at most this many vertices.
  static constexpr std::size_t kMostVertices = 100000;

  // `points` runs anchor, control, control, anchor, ... (3 per segment and the last anchor).
  // Throws DataError for another count, a point that is not finite or a spacing not above 0.
  static VertexPath Sample(std::span<const Vec2> points, float spacing);

  float length() const { return distances_.back(); }
  const std::vector<Vec2>& vertices() const { return vertices_; }
  // The distance along the path of each vertex.
  const std::vector<float>& distances() const { return distances_; }

  // The distance along the path of the path's point nearest `point`.
  float ClosestDistance(Vec2 point) const;
  Vec2 PointAtDistance(float distance, EndOfPathInstruction end) const;
  // The unit direction of travel at the distance (back along the path on a reversed pass).
  Vec2 DirectionAtDistance(float distance, EndOfPathInstruction end) const;

 private:
  // The distance within [0, length] that `distance` stands for, and whether it is travelled
  // backwards.
  std::pair<float, bool> Wrap(float distance, EndOfPathInstruction end) const;
  // The vertex a distance within [0, length] starts from, and how far it is on to the next one.
  std::pair<std::size_t, float> Locate(float distance) const;

  std::vector<Vec2> vertices_;
  std::vector<float> distances_;
};

// The point of a cubic segment at t from 0 to 1.
Vec2 CubicPoint(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, float t);

}  // namespace tales
