#pragma once
// The loading scene's start: bring up the main menu in the background and let it take over
// once it is ready.

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/type_registry.h"

namespace tales {

class loadintro1 : public Component {
 public:
  static void Describe(TypeBuilder<loadintro1>& type);

  void LoadIntro();
  // The load under way, once the routine has started it.
  const SceneLoadOperation* backgroundLoad() const { return load_.get(); }

 private:
  Routine LoadRoutine();
  std::shared_ptr<SceneLoadOperation> load_;
};

class StartManager : public Component {
 public:
  ComponentRef<loadintro1> loading;

  static void Describe(TypeBuilder<StartManager>& type);

  void OnStart() override;
  void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace tales
