/*
 * Component types that only register a help text, and in one case a field, so that scenes naming
 * them still find a type; they override no engine callbacks.
 */
#pragma once
// Components that scenes may carry and that do nothing.

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class AgeWindow : public Component {
 public:
  static void Describe(TypeBuilder<AgeWindow>& type) {
    type.Help("Kept for older scenes; does nothing.");
  }
};

class InfoScript : public Component {
 public:
  // Registered so that scene data can set it; nothing in this class reads it.
  ComponentRef<Text> UID;

  static void Describe(TypeBuilder<InfoScript>& type) {
    type.Help("Kept for older scenes; does nothing with its text.").Field("UID", &InfoScript::UID);
  }
};

class EventsNotifications : public Component {
 public:
  static void Describe(TypeBuilder<EventsNotifications>& type) {
    type.Help("Kept for older scenes; does nothing.");
  }
};

}  // namespace tales
