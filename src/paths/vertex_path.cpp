/*
 * Turns a chain of cubic segments into a polyline of nearly even steps and answers distance
 * questions on it. Sample first walks the curve finely with running lengths, then places the
 * vertices along that walk, then measures the chords between them. Queries use those last lengths,
 * so a distance belongs to the polyline, not the exact curve. Point and direction lookups fold the
 * distance into range with Wrap, then find the segment with Locate, which relies on Sample leaving
 * at least two vertices.
 */
#include "paths/vertex_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/errors.h"

namespace tales {
namespace {

// Pieces of each segment measured before the even vertices are laid out; the spacing's share
// of a piece keeps short steps on long curves accurate too.
constexpr int kLeastPiecesPerSegment = 32;
constexpr float kPiecesPerSpacing = 8;

float Distance(Vec2 a, Vec2 b) {
  return (b - a).Length();
}

bool Finite(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

Vec2 CubicPoint(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, float t) {
  const float u = 1 - t;
  return a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + b * (t * t * t);
}

VertexPath VertexPath::Sample(std::span<const Vec2> points, float spacing) {
  // The size test comes first so that an empty span never reaches the unsigned subtraction, which
  // would wrap round.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0)
    throw DataError("a path needs 3 points per segment and a last anchor (4, 7, 10, ...), not " +
                    std::to_string(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!Finite(points[i])) throw DataError("point " + std::to_string(i) + " is not a number");
  if (!(spacing > 0) || !std::isfinite(spacing))
    throw DataError("the spacing of a path must be above 0");

  // The control polygon is never shorter than the curve, so this bounds the vertices.
  float hulls = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    hulls += Distance(points[i - 1], points[i]);
  if (!std::isfinite(hulls)) throw DataError("a path's points are too far apart");
  spacing = std::max(spacing, hulls / static_cast<float>(kMostVertices));

  // The curve as a fine polyline with its length so far at each point.
  std::vector<Vec2> fine{points.front()};
  std::vector<float> fineLength{0};
  for (std::size_t s = 0; s + 3 < points.size(); s += 3) {
    const Vec2 a = points[s], c1 = points[s + 1], c2 = points[s + 2], b = points[s + 3];
    const float hull = Distance(a, c1) + Distance(c1, c2) + Distance(c2, b);
    // A hull of 10 at spacing 0.5 wants 160 pieces; a hull of 1 wants 16 and gets the minimum of
    // 32.
    const float wanted = std::ceil(hull / spacing * kPiecesPerSpacing);
    const int pieces = std::max(kLeastPiecesPerSegment, static_cast<int>(wanted));
    for (int i = 1; i <= pieces; ++i) {
      const Vec2 p = CubicPoint(a, c1, c2, b, static_cast<float>(i) / static_cast<float>(pieces));
      fineLength.push_back(fineLength.back() + Distance(fine.back(), p));
      fine.push_back(p);
    }
  }
  const float total = fineLength.back();

  // A vertex every `spacing` along the fine polyline, and the last anchor.
  VertexPath path;
  path.vertices_.push_back(points.front());
  std::size_t piece = 1;
  for (int k = 1;; ++k) {
    const float at = static_cast<float>(k) * spacing;
    // Stopping half a spacing early avoids a tiny last step: a total of 10 at spacing 3 gives
    // vertices at 0, 3, 6 and 10, as 9 is past 8.5.
    if (at >= total - spacing * 0.5f) break;
    // `at` only grows and stays below the total, so `piece` never has to go back or run off the
    // end.
    while (fineLength[piece] < at)
      ++piece;
    const float from = fineLength[piece - 1];
    const float span = fineLength[piece] - from;
    const float t = span > 0 ? (at - from) / span : 0;
    path.vertices_.push_back(fine[piece - 1] + (fine[piece] - fine[piece - 1]) * t);
  }
  path.vertices_.push_back(points.back());
  // Measured again because a chord between two vertices can be shorter than the stretch of fine
  // polyline it spans.
  path.distances_.push_back(0);
  for (std::size_t i = 1; i < path.vertices_.size(); ++i)
    path.distances_.push_back(path.distances_.back() +
                              Distance(path.vertices_[i - 1], path.vertices_[i]));
  return path;
}

// Projects the point onto each segment, held to its ends by the clamp, and keeps the nearest; on a
// tie the earlier segment wins.
float VertexPath::ClosestDistance(Vec2 point) const {
  float best = 0;
  float bestSquared = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i + 1 < vertices_.size(); ++i) {
    const Vec2 a = vertices_[i];
    const Vec2 ab = vertices_[i + 1] - a;
    const float span = ab.x * ab.x + ab.y * ab.y;
    const Vec2 ap = point - a;
    const float t = span > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / span, 0.0f, 1.0f) : 0;
    const Vec2 off = ap - ab * t;
    const float squared = off.x * off.x + off.y * off.y;
    if (squared < bestSquared) {
      bestSquared = squared;
      best = distances_[i] + (distances_[i + 1] - distances_[i]) * t;
    }
  }
  return best;
}

// With a length of 10, Loop turns -3 into 7 and 10 into 0, while Reverse turns 13 into 7 travelled
// backwards.
std::pair<float, bool> VertexPath::Wrap(float distance, EndOfPathInstruction end) const {
  const float total = length();
  if (total <= 0 || !std::isfinite(distance)) return {0, false};
  switch (end) {
    case EndOfPathInstruction::Loop: {
      float at = std::fmod(distance, total);
      if (at < 0) at += total;
      return {at, false};
    }
    case EndOfPathInstruction::Reverse: {
      float at = std::fmod(distance, 2 * total);
      if (at < 0) at += 2 * total;
      if (at > total) return {2 * total - at, true};
      return {at, false};
    }
    case EndOfPathInstruction::Stop:
      break;
  }
  return {std::clamp(distance, 0.0f, total), false};
}

std::pair<std::size_t, float> VertexPath::Locate(float distance) const {
  // The first and last entries are left out of the search so that i and i + 1 both name vertices.
  // With distances 0, 3, 6, 10, a distance of 4 gives vertex 1 and a third, and 10 gives vertex 2
  // and 1.
  auto next = std::upper_bound(distances_.begin() + 1, distances_.end() - 1, distance);
  const auto i = static_cast<std::size_t>(next - distances_.begin()) - 1;
  const float span = distances_[i + 1] - distances_[i];
  return {i, span > 0 ? std::clamp((distance - distances_[i]) / span, 0.0f, 1.0f) : 0};
}

Vec2 VertexPath::PointAtDistance(float distance, EndOfPathInstruction end) const {
  const auto [at, backwards] = Wrap(distance, end);
  const auto [i, t] = Locate(at);
  return vertices_[i] + (vertices_[i + 1] - vertices_[i]) * t;
}

Vec2 VertexPath::DirectionAtDistance(float distance, EndOfPathInstruction end) const {
  const auto [at, backwards] = Wrap(distance, end);
  const std::size_t i = Locate(at).first;
  const Vec2 step = vertices_[i + 1] - vertices_[i];
  const float span = step.Length();
  // Coinciding vertices give no direction, and dividing by their span would fail.
  if (span <= 0) return {};
  return step * ((backwards ? -1.0f : 1.0f) / span);
}

}  // namespace tales
