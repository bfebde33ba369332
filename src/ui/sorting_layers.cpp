/*
 * Looks a sorting layer name up in the list the settings give, and throws an error that spells out
 * the list when the name is not in it.
 */
#include "ui/sorting_layers.h"

#include <algorithm>

#include "engine/engine.h"
#include "services/settings.h"

namespace tales {

void KnownSortingLayer(const std::string& name, LoadContext& context) {
  const Engine* engine = context.engine();
  const Settings* settings = engine ? engine->FindService<Settings>() : nullptr;
  const std::vector<std::string> layers =
      settings ? settings->SortingLayers() : kDefaultSortingLayers;
  if (std::find(layers.begin(), layers.end(), name) != layers.end()) return;
  // Layers Default and UI are joined as "Default, UI".
  std::string known;
  for (const std::string& layer : layers)
    known += (known.empty() ? "" : ", ") + layer;
  throw DataError("no sorting layer named '" + name + "' (the layers are " + known + ")");
}

void KnownSortingLayers(const std::vector<std::string>& names, LoadContext& context) {
  // The first unknown name throws, so the names after it are not looked at.
  for (const std::string& name : names)
    KnownSortingLayer(name, context);
}

}  // namespace tales
