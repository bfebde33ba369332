#pragma once
// The aim of the fish game: shows the one variant a caught fish must have.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class FishGameAim : public Component {
 public:
  // Hides the variant shown so far and shows the child "figure-<figure>-<color>".
  void SetFigure(const std::string& figure, const std::string& color);

  const std::string& figureFigure() const { return figureFigure_; }
  const std::string& figureColor() const { return figureColor_; }

  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<FishGameAim>& type);

 private:
  std::string figureFigure_;
  std::string figureColor_;
};

}  // namespace tales
