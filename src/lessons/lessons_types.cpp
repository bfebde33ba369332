/*
 * Enters the video player and its knob in the global type registry, each under its class name.
 */
#include "lessons/lessons_types.h"

#include "engine/type_registry.h"
#include "lessons/knob.h"
#include "lessons/my_video_player.h"

namespace tales {

void RegisterLessonsTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<MyVideoPlayer>("MyVideoPlayer");
  registry.Register<Knob>("Knob");
}

}  // namespace tales
