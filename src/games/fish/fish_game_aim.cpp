/*
 * Shows one child object at a time for the wanted figure and color, and remembers the pair so that
 * the next SetFigure can find the child to hide.
 */
#include "games/fish/fish_game_aim.h"

#include "engine/game_object.h"
#include "games/fish/fish_variants.h"

namespace tales {

void FishGameAim::Describe(TypeBuilder<FishGameAim>& type) {
  type.Help("The aim of the fish game: shows the variant a fish must have to be caught.");
}

void FishGameAim::SetFigure(const std::string& figure, const std::string& color) {
  // An empty figure means that nothing has been set yet. Hiding comes before showing, so setting
  // the same variant again leaves it visible.
  if (!figureFigure_.empty())
    if (GameObject* shown =
            gameObject().Child(VariantChildName("figure", figureFigure_, figureColor_)))
      shown->SetActive(false);
  figureColor_ = color;
  figureFigure_ = figure;
  if (GameObject* next = gameObject().Child(VariantChildName("figure", figure, color)))
    next->SetActive(true);
}

std::string FishGameAim::DumpState() const {
  if (figureFigure_.empty()) return {};
  return "shows " + VariantChildName("figure", figureFigure_, figureColor_);
}

void FishGameAim::Validate(std::vector<std::string>& problems) const {
  // SetFigure passes silently over a missing child, so each buildable variant is checked here.
  for (const FishVariant& variant : BuildFishVariants()) {
    const std::string name =
        VariantChildName("figure", std::string(1, variant.figure), std::string(1, variant.color));
    if (gameObject().Child(name) == nullptr) problems.push_back("no child \"" + name + "\"");
  }
}

}  // namespace tales
