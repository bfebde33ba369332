/*
 * Turns layer names into drawing positions and checks names against the engine's list. The lookup
 * tolerates an unknown name, while the check throws.
 */
#include "engine/sorting_layers.h"

#include <algorithm>

#include "engine/engine.h"

namespace tales {

int SortingLayerIndex(const std::vector<std::string>& layers, std::string_view name) {
  auto it = std::find(layers.begin(), layers.end(), name);
  // With the default layers, "Popup" gives 3; "Default" and an unlisted name both give 0.
  return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

void KnownSortingLayer(const std::string& name, LoadContext& context) {
  const Engine* engine = context.engine();
  const std::vector<std::string>& layers = engine ? engine->sortingLayers : kDefaultSortingLayers;
  if (std::find(layers.begin(), layers.end(), name) != layers.end()) return;
  std::string known;
  for (const std::string& layer : layers)
    known += (known.empty() ? "" : ", ") + layer;
  throw DataError("no sorting layer named '" + name + "' (the layers are " + known + ")");
}

void KnownSortingLayers(const std::vector<std::string>& names, LoadContext& context) {
  // The first unknown name throws, so later ones go unchecked.
  for (const std::string& name : names)
    KnownSortingLayer(name, context);
}

}  // namespace tales
