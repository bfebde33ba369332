/*
 * Forwards a component's requests to the engine of its object, so gameObject_ must be set before
 * nearly all of these calls.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace tales {

Engine& Component::engine() const {
  return gameObject_->engine();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before OnCreate has run, or while the object is inactive, only the flag changes and the engine
  // isn't told.
  if (!created_ || !gameObject_->activeInHierarchy()) return;
  if (enabled)
    engine().Enable(*this);
  else
    engine().Disable(*this);
}

bool Component::isActiveAndEnabled() const {
  // Reads the flag and the hierarchy afresh, whether or not OnCreate has run.
  return enabled_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  return engine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  engine().StopRoutine(id);
}

void Component::StopAllRoutines() {
  engine().StopRoutines(*this);
}

void Component::Invoke(std::string_view method, double scaledSeconds) {
  engine().Invoke(*this, method, scaledSeconds);
}

void Component::CancelInvoke() {
  engine().CancelInvoke(*this);
}

}  // namespace tales
