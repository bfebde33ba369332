#pragma once
// One fish of the fish game: its variant, its swimming inside the manager's view rectangle, its
// contact with the aim and the release of the child's drag.

#include <string>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"

namespace tales {

class FishGameManager;

class FishGameFish : public Component {
 public:
  // Gives the fish its variant and shows that variant's picture.
  void SetParameters(const std::string& figure, const std::string& color, int type);
  // Puts the fish at a place under the camera, noting the place asked for and the one taken.
  void SetPosition(Vec3 position);

  const std::string& figure() const { return fishFigure; }
  const std::string& color() const { return fishColor; }
  bool onCorrectFigure() const { return isOnCorrectFigure; }

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerBegin(Collider2D& other) override;
  void OnTriggerEnd(Collider2D& other) override;
  void OnPointerUp(const PointerEvent& event) override;
  std::string DumpState() const override;
  static void Describe(TypeBuilder<FishGameFish>& type);

 private:
  // A new while until the fish turns by itself, and a new horizontal speed.
  void NewCourse();

  ComponentRef<FishGameManager> fishGameManager;
  std::string fishColor;
  std::string fishFigure;
  int fishType = 0;
  bool moveLeft = false;  // true: towards increasing x, the picture mirrored
  float moveTime = 5.0f;
  float vRange = 0.01f;
  float speed = 0.02f;
  bool isOnCorrectFigure = false;
};

}  // namespace tales
