#include "app/all_types.h"

#include "content/content_types.h"
#include "platform/platform_types.h"

namespace tales::app {

void RegisterAllTypes() {
  RegisterPlatformTypes();
  RegisterContentTypes();
}

}  // namespace tales::app
