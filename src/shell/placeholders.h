#pragma once
// Components that scenes may carry and that do nothing.

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class AgeWindow : public Component {};

class InfoScript : public Component {
 public:
  ComponentRef<Text> UID;

  static void Describe(TypeBuilder<InfoScript>& type) { type.Field("UID", &InfoScript::UID); }
};

class EventsNotifications : public Component {};

}  // namespace tales
