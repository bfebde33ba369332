#pragma once
// Sorting layer names as scene data gives them: a name the settings do not list would draw the
// object at the back without a word, so it stops the load instead, naming the layers there are.

#include <string>
#include <vector>

#include "engine/fields.h"

namespace tales {

// Throws DataError for a layer the engine's settings (or the default layers, for an engine
// without settings) do not list.
void KnownSortingLayer(const std::string& name, LoadContext& context);
void KnownSortingLayers(const std::vector<std::string>& names, LoadContext& context);

}  // namespace tales
