#pragma once
// A curved track on its object: cubic segments (anchors and controls in the object's own
// space) sampled into evenly spaced vertices, drawn as a thick rounded line. Followers ask it
// for the distance along it nearest a world point and for the world point at a distance, and
// hear when its points change. Distances count in the object's own units.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/math.h"
#include "engine/draw_list.h"
#include "engine/drawable.h"
#include "engine/type_registry.h"
#include "paths/vertex_path.h"

namespace tales {

template <>
struct EnumNames<EndOfPathInstruction> {
  static constexpr std::pair<const char*, EndOfPathInstruction> values[] = {
      {"loop", EndOfPathInstruction::Loop},
      {"reverse", EndOfPathInstruction::Reverse},
      {"stop", EndOfPathInstruction::Stop}};
};

class BezierPath : public Drawable {
 public:
  // Anchor, control, control, anchor, ... in the object's space; a straight line by default.
  std::vector<Vec2> points{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  float spacing = 0.05f;  // between the vertices
  float width = 0.4f;     // of the drawn track; 0 draws nothing
  Color color{0.93f, 0.78f, 0.45f, 1};

  // Replaces the points and tells every listener. Bad points throw DataError and change nothing.
  void SetPoints(std::vector<Vec2> newPoints);

  using ChangedListener = std::function<void()>;
  std::uint64_t AddPathChangedListener(ChangedListener listener);
  void RemovePathChangedListener(std::uint64_t id);

  float ClosestDistanceAlongPath(Vec3 world) const;
  Vec3 PointAtDistance(float distance, EndOfPathInstruction end) const;
  Vec3 DirectionAtDistance(float distance, EndOfPathInstruction end) const;
  float length() const { return path().length(); }
  // The sampled path in the object's space.
  const VertexPath& path() const;

  void Draw(DrawList& list) const override;
  std::string DumpState() const override;
  static void Describe(TypeBuilder<BezierPath>& type);

 private:
  mutable std::optional<VertexPath> sampled_;
  std::map<std::uint64_t, ChangedListener> listeners_;
  std::uint64_t nextListener_ = 1;
  mutable std::vector<Vec2> world_;
  mutable std::vector<Vertex> vertices_;
  mutable std::vector<int> indices_;
};

}  // namespace tales
