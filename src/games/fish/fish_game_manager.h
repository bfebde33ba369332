#pragma once
// The fish game: ten fish of 36 variants swim inside the camera's view; the aim shows the variant
// most common among them. A fish of the aim's variant dropped on the aim is caught: the score
// rises, a new fish joins and the aim follows the swarm. The flowchart hears "Correct" on each
// catch and "Win" on every catch from the target score on.

#include <string>
#include <vector>

#include "base/math.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"
#include "games/fish/fish_variants.h"
#include "ui/camera.h"
#include "ui/widgets.h"

namespace tales {

// An axis-aligned box: its centre and its size.
struct ViewBounds {
  Vec3 center;
  Vec3 size;
};

class FishGameManager : public Component {
 public:
  static constexpr int kSwarmSize = 10;

  ComponentRef<Camera> camera;
  ComponentRef<Text> scoreLabelCurrent;
  ComponentRef<Text> scoreLabelMax;
  ObjectRef fishObject;
  ObjectRef aimObject;
  ComponentRef<Flowchart> flowchart;
  int maxScore = 0;

  // Counts a catch of a fish of `fishType`.
  void Correct(int fishType);

  // The camera's view as a box of depth 0.
  static ViewBounds OrthographicBounds(const Camera& camera);
  // The most common value; ties go to the smallest. `values` is not empty.
  static int mostFrequent(std::vector<int> values);

  double minX() const { return minX_; }
  double maxX() const { return maxX_; }
  double minY() const { return minY_; }
  double maxY() const { return maxY_; }

  void OnStart() override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<FishGameManager>& type);

 private:
  void CreateFish();
  void AimAtMostFrequent();

  FishVariantTable fishVariants{};
  int currentScore = 0;
  std::vector<int> activeFishes;
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

}  // namespace tales
