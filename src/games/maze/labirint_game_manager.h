#pragma once
// The maze game's levels: one maze of the list shows at a time; each goal reached shows the
// next, and the goal of the last runs the flowchart's "Win".

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"

namespace tales {

class LabirintGameManager : public Component {
 public:
  int currentLevel = 1;  // counted from 1
  int totalLevel = 1;
  std::vector<ObjectRef> mazes;  // maze k is mazes[k - 1]
  ComponentRef<Flowchart> flowchart;

  // A goal was reached.
  void Win();

  void OnStart() override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<LabirintGameManager>& type);

 private:
  // Maze k, or none when the list has no such entry.
  ObjectRef Maze(int level) const;
};

}  // namespace tales
