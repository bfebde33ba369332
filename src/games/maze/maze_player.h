#pragma once
// The maze character's meetings: prizes it takes, the goal that ends the maze, and checkpoints,
// toward the last of which the camera glides.

#include <string>

#include "base/math.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"
#include "sound/sound.h"

namespace tales {

class MazePlayer : public Component {
 public:
  // The depth the camera settles at while it glides.
  static constexpr float kCameraDepth = -19.62f;
  // The share of the way left the camera closes per second of frame time.
  static constexpr float kGlidePerSecond = 0.25f;

  ObjectRef labirintGameManager;  // carries the LabirintGameManager
  ComponentRef<AudioSource> winSound;
  ComponentRef<AudioSource> prizeSound;
  Vec3 chekpoint{-5.227f, 0.779f, 0};  // where the camera heads
  bool isCheckpoint = false;           // a checkpoint has been reached
  // Kept from scene data; the character's meetings need neither.
  ComponentRef<Flowchart> flowchart;
  ObjectRef follower;

  void OnTriggerBegin(Collider2D& other) override;
  void OnUpdate() override;
  std::string DumpState() const override;
  static void Describe(TypeBuilder<MazePlayer>& type);
};

}  // namespace tales
