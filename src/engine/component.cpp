#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace tales {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!created_ || !gameObject_->activeInHierarchy()) return;
  Engine& engine = Engine::Current();
  if (enabled)
    engine.Enable(*this);
  else
    engine.Disable(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  Engine::Current().StopRoutine(id);
}

void Component::StopAllRoutines() {
  Engine::Current().StopRoutines(*this);
}

void Component::Invoke(std::string_view method, double scaledSeconds) {
  Engine::Current().Invoke(*this, method, scaledSeconds);
}

void Component::CancelInvoke() {
  Engine::Current().CancelInvoke(*this);
}

}  // namespace tales
