/*
 * Forwards block names to a scene's flowchart, looking the flowchart up on each call because it
 * may be gone.
 */
#include "games/common/flowchart_blocks.h"

namespace tales {

void RunBlock(const ComponentRef<Flowchart>& flowchart, std::string_view name) {
  if (Flowchart* chart = flowchart.get()) chart->ExecuteBlock(name);
}

void StopBlock(const ComponentRef<Flowchart>& flowchart, std::string_view name) {
  if (Flowchart* chart = flowchart.get()) chart->StopBlock(name);
}

}  // namespace tales
