#pragma once
// The maze character's way along its track: while the finger is down, the character goes toward
// the track's point nearest the finger, but only while that point stays close to the last one it
// accepted, so the finger must lead the character along the track and cannot jump ahead or
// through a wall.

#include <cstdint>
#include <string>

#include "base/math.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"
#include "paths/bezier_path.h"

namespace tales {

class MazePathFollow : public Component {
 public:
  // A track point at least this far from the last accepted one is ignored (world units).
  static constexpr double kLongestStep = 0.7;
  // The character's speed toward the accepted point (world units per second).
  static constexpr float kStepSpeed = 50;

  ComponentRef<BezierPath> mazePath;
  EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Stop;
  float distanceTravelled = 0;
  Vec3 oldPlayerPosition;
  Vec3 newPlayerPosition;
  bool isEnemy = false;  // holds the character still while true
  // Kept from scene data; the character steps at kStepSpeed and runs no block.
  float speed = 5;
  ComponentRef<Flowchart> flowchart;

  // Puts the character on the point and takes it as the last accepted one.
  void MoveToCheckPoint(Vec3 checkpoint);

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  std::string DumpState() const override;
  static void Describe(TypeBuilder<MazePathFollow>& type);

 private:
  std::uint64_t listener_ = 0;
};

}  // namespace tales
