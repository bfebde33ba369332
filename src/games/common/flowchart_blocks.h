#pragma once
// How a game starts and stops the blocks of the flowchart its scene names: a game whose scene
// names none, or whose flowchart is gone, runs nothing.

#include <string_view>

#include "engine/object_ref.h"
#include "flowchart/flowchart.h"

namespace tales {

void RunBlock(const ComponentRef<Flowchart>& flowchart, std::string_view name);
void StopBlock(const ComponentRef<Flowchart>& flowchart, std::string_view name);

}  // namespace tales
