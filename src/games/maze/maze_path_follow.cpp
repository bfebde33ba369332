/*
 * Turns the finger's place into a place on a Bezier track and moves the character there in limited
 * steps. OnUpdate projects the pointer onto the track, compares the result with oldPlayerPosition
 * and, if the jump is short enough, moves and keeps the new point as the reference for later
 * frames. OnStart and MoveToCheckPoint set that reference to the character's own place. A listener
 * on the path recomputes distanceTravelled when the track changes.
 */
#include "games/maze/maze_path_follow.h"

#include <cmath>
#include <cstdio>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "ui/camera.h"

namespace tales {
namespace {

std::string VectorText(Vec3 v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                static_cast<double>(v.y), static_cast<double>(v.z));
  return text;
}

}  // namespace

void MazePathFollow::Describe(TypeBuilder<MazePathFollow>& type) {
  type.Help("Moves the maze character along its track toward the finger, a small step at a time.")
      .Field("mazePath", &MazePathFollow::mazePath)
      .Field("endOfPathInstruction", &MazePathFollow::endOfPathInstruction)
      .Field("distanceTravelled", &MazePathFollow::distanceTravelled)
      .Range(0, 10000)
      .Field("isEnemy", &MazePathFollow::isEnemy)
      .Field("speed", &MazePathFollow::speed)
      .Hidden()
      .Field("flowchart", &MazePathFollow::flowchart)
      .Hidden()
      .Tooltip("holds the character still until the opening dialog is closed");
}

void MazePathFollow::OnStart() {
  if (BezierPath* path = mazePath.get()) {
    ComponentRef<MazePathFollow> self(gameObject().ref());
    ComponentRef<BezierPath> track = mazePath;
    // The callback holds references instead of pointers and looks both up on each call, so it does
    // nothing once the follower or the track is gone.
    listener_ = path->AddPathChangedListener([self, track] {
      MazePathFollow* follower = self.get();
      const BezierPath* changed = track.get();
      if (follower == nullptr || changed == nullptr) return;
      follower->distanceTravelled =
          changed->ClosestDistanceAlongPath(follower->gameObject().WorldPosition());
    });
  }
  oldPlayerPosition = gameObject().WorldPosition();
}

void MazePathFollow::OnDestroy() {
  // Zero means OnStart found no path and added no listener.
  if (listener_ == 0) return;
  if (BezierPath* path = mazePath.get()) path->RemovePathChangedListener(listener_);
}

void MazePathFollow::OnUpdate() {
  if (isEnemy) return;
  const PointerInput& input = engine().input();
  if (!input.pressedThisFrame() && !input.held()) return;
  const Camera* camera = Camera::main(engine());
  if (camera == nullptr) return;
  const Vec3 pointer = camera->ScreenToWorldPoint(input.screenPosition());
  const BezierPath* path = mazePath.get();
  if (path == nullptr) return;

  distanceTravelled = path->ClosestDistanceAlongPath(pointer);
  newPlayerPosition = path->PointAtDistance(distanceTravelled, endOfPathInstruction);
  const double dx = static_cast<double>(newPlayerPosition.x) - oldPlayerPosition.x;
  const double dy = static_cast<double>(newPlayerPosition.y) - oldPlayerPosition.y;
  const double dz = static_cast<double>(newPlayerPosition.z) - oldPlayerPosition.z;
  const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  // A distance of 0 means the point has not moved since it was accepted; 0.7 or more is a jump.
  // From a reference at x = 2, a point at 2.5 on the same line is taken and one at 3 is refused.
  if (!(d > 0 && d < kLongestStep)) return;

  const Vec3 at = gameObject().WorldPosition();
  const Vec2 left = newPlayerPosition.xy() - at.xy();
  const float step = kStepSpeed * static_cast<float>(engine().time().deltaTime);
  const float remaining = left.Length();
  // At 0.01 s a frame the step is 0.5, so with 0.6 left the character covers 0.5 of it. Within one
  // step it takes the point itself, which avoids overshooting and a division by zero when nothing
  // is left.
  const Vec2 moved =
      remaining <= step ? newPlayerPosition.xy() : at.xy() + left * (step / remaining);
  gameObject().SetWorldPosition({moved.x, moved.y, 0});
  oldPlayerPosition = newPlayerPosition;
}

void MazePathFollow::MoveToCheckPoint(Vec3 checkpoint) {
  Log(VectorText(checkpoint));
  gameObject().SetWorldPosition({checkpoint.x, checkpoint.y, 0});
  // Without this, the next track point would be measured from the place before the move and
  // refused as a jump if that was far away.
  oldPlayerPosition = gameObject().WorldPosition();
}

std::string MazePathFollow::DumpState() const {
  return "at " + VectorText(gameObject().WorldPosition()) + ", " + (isEnemy ? "held" : "free") +
         ", distance " + std::to_string(distanceTravelled);
}

}  // namespace tales
