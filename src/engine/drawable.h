#pragma once
// A component that is drawn has a place in the drawing order: a sorting layer (the settings list
// the layers from back to front) and an order within it. Hit tests follow the same order, so
// what is drawn on top is what a tap reaches first.

#include <string>

#include "engine/component.h"

namespace tales {

class Drawable : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
};

}  // namespace tales
