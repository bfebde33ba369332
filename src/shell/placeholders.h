#pragma once
// Components that scenes may carry and that do nothing.

#include "platform/component.h"
#include "platform/object_ref.h"
#include "platform/type_registry.h"
#include "platform/widgets.h"

namespace tales {

class AgeWindow : public Component {};

class InfoScript : public Component {
 public:
  ComponentRef<Text> UID;

  static void Describe(TypeBuilder<InfoScript>& type) { type.Field("UID", &InfoScript::UID); }
};

class EventsNotifications : public Component {};

}  // namespace tales
