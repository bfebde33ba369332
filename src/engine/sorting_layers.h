#pragma once
// Sorting layers: the engine's drawing order by layer, back to front, which the settings may
// give. Scene data names them: a name the engine does not list would draw the object at the back
// without a word, so it stops the load instead, naming the layers there are.

#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"

namespace tales {

inline const std::vector<std::string> kDefaultSortingLayers = {"Default", "Background",
                                                               "Foreground", "Popup", "UI"};

// The place of the layer `name` in `layers`, back to front; a name not there draws with the
// first.
int SortingLayerIndex(const std::vector<std::string>& layers, std::string_view name);

// Throws DataError for a layer the engine the scene loads into (or the default layers, outside
// a scene) does not list.
void KnownSortingLayer(const std::string& name, LoadContext& context);
void KnownSortingLayers(const std::vector<std::string>& names, LoadContext& context);

}  // namespace tales
