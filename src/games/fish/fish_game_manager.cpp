/*
 * Runs the fish game's swarm, score and aim. OnStart measures the camera's view, builds the
 * variant table, fills the swarm and then points the aim at the commonest variant. After that the
 * game advances through Correct, which a caught fish calls: it scores, replaces the fish and aims
 * again. activeFishes ties these steps together, holding one variant row number for each fish in
 * play, with repeats.
 */
#include "games/fish/fish_game_manager.h"

#include <algorithm>
#include <charconv>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "games/common/flowchart_blocks.h"
#include "games/fish/fish_game_aim.h"
#include "games/fish/fish_game_fish.h"

namespace tales {
namespace {

// The shortest text that reads back as the same 64-bit float.
std::string DoubleText(double value) {
  // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars writes
  // no terminating zero, hence the string built from both ends.
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

void FishGameManager::Describe(TypeBuilder<FishGameManager>& type) {
  type.Help("The fish game: ten fish swim in the view; drop the aim's fish on the aim.")
      .Field("camera", &FishGameManager::camera)
      .Field("scoreLabelCurrent", &FishGameManager::scoreLabelCurrent)
      .Field("scoreLabelMax", &FishGameManager::scoreLabelMax)
      .Field("fishObject", &FishGameManager::fishObject)
      .Field("aimObject", &FishGameManager::aimObject)
      .Field("flowchart", &FishGameManager::flowchart)
      .Field("maxScore", &FishGameManager::maxScore)
      .Range(0, 999);
}

// orthographicSize is half the view's height: a size of 5 on a 1920 by 1080 screen gives a box 10
// high and about 17.78 wide.
ViewBounds FishGameManager::OrthographicBounds(const Camera& camera) {
  const ScreenInfo& screen = camera.engine().screen;
  const float height = 2 * camera.orthographicSize;
  // The screen's aspect first, as a float of its own: multiplying first can end a step away.
  const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  const Vec2 center = camera.gameObject().WorldPosition().xy();
  return {{center.x, center.y, 0}, {height * aspect, height, 0}};
}

// Sorting puts equal values side by side, so one pass over the runs finds the longest. {7, 3, 7,
// 3, 12} becomes {3, 3, 7, 7, 12}; the run of 7 is no longer than that of 3, so 3 stays. The
// vector is a copy, which leaves the caller's order alone.
int FishGameManager::mostFrequent(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  int best = values.front();
  std::size_t bestRun = 0;
  for (std::size_t start = 0; start < values.size();) {
    std::size_t end = start;
    while (end < values.size() && values[end] == values[start])
      ++end;
    if (end - start > bestRun) {
      bestRun = end - start;
      best = values[start];
    }
    start = end;
  }
  return best;
}

void FishGameManager::OnStart() {
  if (const Camera* view = camera.get()) {
    const ViewBounds bounds = OrthographicBounds(*view);
    minX_ = static_cast<double>(bounds.center.x) - static_cast<double>(bounds.size.x) / 2;
    maxX_ = static_cast<double>(bounds.center.x) + static_cast<double>(bounds.size.x) / 2;
    minY_ = static_cast<double>(bounds.center.y) - static_cast<double>(bounds.size.y) / 2;
    maxY_ = static_cast<double>(bounds.center.y) + static_cast<double>(bounds.size.y) / 2;
  }
  Log(DoubleText(minX_) + " - " + DoubleText(maxX_) + " - " + DoubleText(minY_) + " - " +
      DoubleText(maxY_));
  SetText(scoreLabelMax, std::to_string(maxScore));
  // CreateFish and AimAtMostFrequent read letters from this table, so it is filled before either
  // runs.
  fishVariants = BuildFishVariants();
  for (int i = 0; i < kSwarmSize; ++i) {
    Log(std::to_string(fishVariants.size()));  // a line for each fish of the starting swarm
    CreateFish();
  }
  AimAtMostFrequent();
}

void FishGameManager::CreateFish() {
  const GameObject* original = fishObject.get();
  Camera* view = camera.get();
  if (original == nullptr || view == nullptr) return;
  GameObject& fish = engine().Instantiate(*original);
  // The world position is taken before the change of parent and written back after it, so the copy
  // stays where the template stood instead of shifting with the camera.
  const Vec3 world = fish.WorldPosition();
  fish.SetParent(&view->gameObject());
  fish.SetWorldPosition(world);
  fish.SetActive(true);
  // The row number serves as the index into fishVariants, as the fish's type and as its entry in
  // activeFishes, so it has to stay within 0 to 35.
  const int a = engine().Service<Random>().Range(0, kFishVariantCount);
  const FishVariant& variant = fishVariants[static_cast<std::size_t>(a)];
  if (auto* swimmer = fish.GetComponent<FishGameFish>())
    swimmer->SetParameters(std::string(1, variant.figure), std::string(1, variant.color), a);
  fish.name = "fish";
  activeFishes.push_back(a);
}

void FishGameManager::AimAtMostFrequent() {
  // The swarm is empty when CreateFish found no template or camera. Leaving here keeps the
  // precondition of mostFrequent, which reads the first value.
  if (activeFishes.empty()) return;
  const FishVariant& variant = fishVariants[static_cast<std::size_t>(mostFrequent(activeFishes))];
  const std::string figure(1, variant.figure), color(1, variant.color);
  Log(figure + "--" + color);
  if (GameObject* aim = aimObject.get())
    if (auto* shown = aim->GetComponent<FishGameAim>()) shown->SetFigure(figure, color);
}

void FishGameManager::Correct(int fishType) {
  RunBlock(flowchart, "Correct");
  ++currentScore;
  SetText(scoreLabelCurrent, std::to_string(currentScore));
  // The score is already raised here, so with maxScore 3 the third catch is the first to run
  // "Win".
  if (currentScore >= maxScore) RunBlock(flowchart, "Win");
  // One entry for the one fish caught, so every entry left is a fish still swimming.
  if (auto caught = std::find(activeFishes.begin(), activeFishes.end(), fishType);
      caught != activeFishes.end())
    activeFishes.erase(caught);
  // The new fish joins before the aim is chosen, so the count covers the swarm as it now stands,
  // without the caught fish.
  CreateFish();
  AimAtMostFrequent();
}

std::string FishGameManager::DumpState() const {
  return "score " + std::to_string(currentScore) + " of " + std::to_string(maxScore) + ", " +
         std::to_string(activeFishes.size()) + " fish";
}

void FishGameManager::Validate(std::vector<std::string>& problems) const {
  if (!camera) problems.push_back("no camera");
  if (!flowchart) problems.push_back("no flowchart");
  const GameObject* aim = aimObject.get();
  if (aim == nullptr || aim->GetComponent<FishGameAim>() == nullptr)
    problems.push_back("aimObject has no FishGameAim");
  const GameObject* fish = fishObject.get();
  if (fish == nullptr || fish->GetComponent<FishGameFish>() == nullptr) {
    problems.push_back("fishObject has no FishGameFish");
    // The child checks below need a fish object, so they are skipped when there may be none.
    return;
  }
  for (const FishVariant& variant : BuildFishVariants()) {
    const std::string name =
        VariantChildName("fish", std::string(1, variant.figure), std::string(1, variant.color));
    if (fish->Child(name) == nullptr)
      problems.push_back("fishObject has no child \"" + name + "\"");
  }
}

}  // namespace tales
