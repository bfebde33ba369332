#include "video/video_types.h"

#include "engine/type_registry.h"
#include "video/knob.h"
#include "video/my_video_player.h"
#include "video/video_player.h"

namespace tales {

void RegisterVideoTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<VideoPlayer>("VideoPlayer");
  registry.Register<MyVideoPlayer>("MyVideoPlayer");
  registry.Register<Knob>("Knob");
}

}  // namespace tales
