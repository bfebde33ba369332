#pragma once
// A fixed cover: puts its sprite into the UI image of its own object when it starts.

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class Book : public Component {
 public:
  SpriteRef m_Sprite;
  Image* m_Image = nullptr;

  void OnStart() override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<Book>& type);
};

}  // namespace tales
