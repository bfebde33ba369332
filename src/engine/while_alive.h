#pragma once
// Callbacks that may outlive the component that asked for them: a download's completion, a scene
// load's, a button's action. Bound through WhileAlive, one runs with its component while the
// component's object lives and does nothing once the object is gone (components leave only with
// their object), so the component is never reached through a dangling pointer.

#include <utility>

#include "engine/game_object.h"
#include "engine/object_ref.h"

namespace tales {

// `callback(component, arguments...)`, run only while `component` lives.
template <class C, class F>
auto WhileAlive(C& component, F callback) {
  return [object = component.gameObject().ref(), target = &component,
          callback = std::move(callback)](auto&&... arguments) mutable {
    if (object) callback(*target, std::forward<decltype(arguments)>(arguments)...);
  };
}

}  // namespace tales
