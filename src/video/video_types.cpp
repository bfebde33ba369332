/*
 * Makes VideoPlayer known to the global type registry under the name "VideoPlayer".
 */
#include "video/video_types.h"

#include "engine/type_registry.h"
#include "video/video_player.h"

namespace tales {

void RegisterVideoTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<VideoPlayer>("VideoPlayer");
}

}  // namespace tales
