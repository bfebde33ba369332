/*
 * Reacts to what the character's trigger touches and moves the camera afterwards. OnTriggerBegin
 * tells prizes and the goal by object name and checkpoints by tag. A checkpoint leaves its
 * position in chekpoint, which OnUpdate then approaches frame by frame.
 */
#include "games/maze/maze_player.h"

#include <algorithm>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "games/maze/labirint_game_manager.h"
#include "physics2d/colliders.h"
#include "ui/camera.h"

namespace tales {

void MazePlayer::Describe(TypeBuilder<MazePlayer>& type) {
  type.Help("The maze character: takes prizes, reaches the goal, and leads the camera.")
      .Field("labirintGameManager", &MazePlayer::labirintGameManager)
      .Field("winSound", &MazePlayer::winSound)
      .Field("prizeSound", &MazePlayer::prizeSound)
      .Field("chekpoint", &MazePlayer::chekpoint)
      .Range(-1000, 1000)
      .Field("isCheckpoint", &MazePlayer::isCheckpoint)
      .Field("flowchart", &MazePlayer::flowchart)
      .Hidden()
      .Field("follower", &MazePlayer::follower)
      .Hidden();
}

void MazePlayer::OnTriggerBegin(Collider2D& other) {
  GameObject& object = other.gameObject();
  Log(object.tag);
  if (object.name == "prize") {
    if (AudioSource* sound = prizeSound.get()) sound->Play();
    object.SetActive(false);
  }
  if (object.name == "Win") {
    if (AudioSource* sound = winSound.get()) sound->Play();
    if (GameObject* manager = labirintGameManager.get())
      if (auto* levels = manager->GetComponent<LabirintGameManager>()) levels->Win();
  }
  if (object.tag == "Checkpoint") {
    chekpoint = object.WorldPosition();
    isCheckpoint = true;
  }
}

void MazePlayer::OnUpdate() {
  if (!isCheckpoint) return;
  Camera* camera = Camera::main(engine());
  if (camera == nullptr) return;
  GameObject& view = camera->gameObject();
  const Vec3 at = view.WorldPosition();
  // Depth is left out of the test, so a difference in z alone does not keep the glide going.
  if (at.x == chekpoint.x && at.y == chekpoint.y) return;
  // The checkpoint's own depth is replaced, or the camera would glide to that depth as well.
  chekpoint.z = kCameraDepth;
  // A frame of 0.02 s gives 0.005, so the camera closes half a percent of the way left and slows
  // as it nears. The clamp keeps a frame longer than 4 s from overshooting.
  const float t =
      std::clamp(static_cast<float>(engine().time().deltaTime) * kGlidePerSecond, 0.0f, 1.0f);
  view.SetWorldPosition(at + (chekpoint - at) * t);
}

std::string MazePlayer::DumpState() const {
  return isCheckpoint ? "camera heads to a checkpoint" : "no checkpoint yet";
}

}  // namespace tales
