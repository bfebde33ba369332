/*
 * Makes the parts in one Services; pointer dispatch looks up Physics2D when a press misses the
 * buttons.
 */
#include "ui/engine_parts.h"

#include "engine/class_wide.h"
#include "engine/services.h"
#include "physics2d/colliders.h"
#include "ui/pointer.h"
#include "ui/screen_log.h"

namespace tales {

void AddEngineParts(Services& services) {
  services.Make<Physics2D>();
  AddPointerDispatch(services);
  services.Make<ScreenLog>();
  services.Make<ClassWide>();
}

}  // namespace tales
