/*
 * Samples cubic segments into a vertex path, answers distance questions on it and draws it as a
 * thick line with round ends. Sampling and distances stay in the object's space; points and
 * directions are turned into world space on the way out, and world points into object space on the
 * way in. Drawing works on world positions and refills buffers that are kept between frames.
 */
#include "paths/bezier_path.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "base/errors.h"
#include "engine/game_object.h"
#include "engine/sorting_layers.h"

namespace tales {
namespace {

// Triangles of each half-disc closing the track's ends.
constexpr int kCapPieces = 8;

// A quarter turn counterclockwise: (1, 0) becomes (0, 1).
Vec2 Left(Vec2 direction) {
  return {-direction.y, direction.x};
}

// A zero vector yields (1, 0), so coinciding vertices never cause a division by zero.
Vec2 Unit(Vec2 v) {
  const float length = v.Length();
  return length > 0 ? v * (1 / length) : Vec2{1, 0};
}

}  // namespace

void BezierPath::Describe(TypeBuilder<BezierPath>& type) {
  type.Help("A curved track of cubic segments that a character can follow, drawn as a line.")
      .Field("points", &BezierPath::points,
             [](const std::vector<Vec2>& loaded) {
               // The widest spacing checks the count and the numbers at the least cost.
               VertexPath::Sample(loaded, std::numeric_limits<float>::max());
             })
      .Tooltip("anchor, control, control, anchor, ... in the object's space")
      .Field("spacing", &BezierPath::spacing,
             [](float value) {
               // Written as a negated comparison so that NaN, which fails every comparison, is
               // refused too.
               if (!(value > 0) || !std::isfinite(value))
                 throw DataError("the spacing of a path must be above 0");
             })
      .Field("width", &BezierPath::width,
             [](float value) {
               if (!(value >= 0) || !std::isfinite(value))
                 throw DataError("the width of a track must be 0 or more");
             })
      .Field("color", &BezierPath::color)
      .Field("sortingLayerName", &BezierPath::sortingLayerName, KnownSortingLayer)
      .Field("sortingOrder", &BezierPath::sortingOrder);
}

const VertexPath& BezierPath::path() const {
  // Sampled on first use, then reused. SetPoints replaces the sample; assigning points or spacing
  // directly after that first use does not.
  if (!sampled_) sampled_ = VertexPath::Sample(points, spacing);
  return *sampled_;
}

void BezierPath::SetPoints(std::vector<Vec2> newPoints) {
  // Sampling comes before any assignment: if it throws, the old points and the old sample both
  // stay.
  VertexPath resampled = VertexPath::Sample(newPoints, spacing);
  points = std::move(newPoints);
  sampled_ = std::move(resampled);
  // A listener may add or remove listeners.
  std::vector<ChangedListener> told;
  // The copies keep the loop valid while listeners_ changes. A listener removed during the round
  // is still called in it, and one added waits for the next change.
  for (const auto& entry : listeners_)
    told.push_back(entry.second);
  for (const ChangedListener& listener : told)
    listener();
}

std::uint64_t BezierPath::AddPathChangedListener(ChangedListener listener) {
  listeners_.emplace(nextListener_, std::move(listener));
  // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  return nextListener_++;
}

void BezierPath::RemovePathChangedListener(std::uint64_t id) {
  listeners_.erase(id);
}

float BezierPath::ClosestDistanceAlongPath(Vec3 world) const {
  return path().ClosestDistance(gameObject().InverseTransformPoint(world).xy());
}

Vec3 BezierPath::PointAtDistance(float distance, EndOfPathInstruction end) const {
  const Vec2 local = path().PointAtDistance(distance, end);
  return gameObject().TransformPoint({local.x, local.y, 0});
}

Vec3 BezierPath::DirectionAtDistance(float distance, EndOfPathInstruction end) const {
  const Vec2 local = path().DirectionAtDistance(distance, end);
  // Subtracting the transformed origin cancels the object's position and leaves only the effect of
  // its rotation and scale on the direction.
  const Vec3 origin = gameObject().TransformPoint({});
  const Vec3 tip = gameObject().TransformPoint({local.x, local.y, 0});
  const Vec2 turned = Unit((tip - origin).xy());
  // A zero direction stays zero here; Unit alone would have turned it into (1, 0).
  return local == Vec2{} ? Vec3{} : Vec3{turned.x, turned.y, 0};
}

void BezierPath::Draw(DrawList& list) const {
  const std::vector<Vec2>& line = path().vertices();
  // The end caps below read the two outermost vertices at each end, so at least two are needed.
  if (width <= 0 || line.size() < 2) return;
  const GameObject& object = gameObject();
  // The half width is applied to points already in the world, so the object's scale stretches the
  // track's course but not its thickness.
  const float half = width / 2;
  vertices_.clear();
  indices_.clear();
  auto add = [&](Vec2 at) {
    vertices_.push_back({at, color, {}});
    return static_cast<int>(vertices_.size() - 1);
  };
  // The vertices in the world, placed once for the frame.
  world_.resize(line.size());
  for (std::size_t i = 0; i < line.size(); ++i)
    world_[i] = object.TransformPoint({line[i].x, line[i].y, 0}).xy();

  // A strip along the vertices, each pair across the mean direction of its two neighbours.
  const std::size_t count = world_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The first and last vertices have one neighbour and stand in for the missing one themselves,
    // so their direction is that of the single adjoining piece.
    const Vec2 before = world_[i == 0 ? 0 : i - 1];
    const Vec2 after = world_[i + 1 == count ? i : i + 1];
    const Vec2 across = Left(Unit(after - before)) * half;
    const int left = add(world_[i] + across);
    const int right = add(world_[i] - across);
    // Each vertex adds a left and a right point, so the previous pair lies two indices back. At i
    // = 1, left is 2 and right is 3, giving triangles 0, 1, 3 and 0, 3, 2.
    if (i > 0) indices_.insert(indices_.end(), {left - 2, right - 2, right, left - 2, right, left});
  }

  // A half-disc at each end, turned away from the track.
  auto cap = [&](Vec2 at, Vec2 outward) {
    const int centre = add(at);
    const Vec2 side = Left(outward);
    int previous = add(at + side * half);
    for (int k = 1; k <= kCapPieces; ++k) {
      // The rim sweeps half a turn from one edge of the track to the other: k = 4 of 8 is a right
      // angle and lies straight outward, k = 8 lands on the opposite edge.
      const float angle = std::numbers::pi_v<float> * static_cast<float>(k) / kCapPieces;
      const Vec2 rim = at + (side * std::cos(angle) + outward * std::sin(angle)) * half;
      const int next = add(rim);
      indices_.insert(indices_.end(), {centre, previous, next});
      previous = next;
    }
  };
  // Each outward direction runs from the inner neighbour to the end vertex, so both caps bulge
  // away from the strip.
  cap(world_.front(), Unit(world_[0] - world_[1]));
  cap(world_.back(), Unit(world_[count - 1] - world_[count - 2]));
  list.AddGeometry(nullptr, vertices_, indices_);
}

std::string BezierPath::DumpState() const {
  const VertexPath& sampled = path();
  return std::to_string(sampled.vertices().size()) + " vertices, length " +
         std::to_string(sampled.length());
}

}  // namespace tales
