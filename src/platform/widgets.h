#pragma once
// Interface widgets drawn over the scene: text labels for now.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_registry.h"

namespace tales {

class Text : public Component {
 public:
  std::string text;
  Color color{0, 0, 0, 1};
  int fontSize = 36;  // in design pixels

  static void Describe(TypeBuilder<Text>& type);
  std::string DumpState() const override;
};

}  // namespace tales
