#pragma once
// A plate of cookies in the monster counting game: released over monsters, it is eaten by the
// one whose number equals its count of cookies, and every other monster refuses it.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"

namespace tales {

class Flowchart;

class MonsterCookie : public Component {
 public:
  int currentNum = 0;  // cookies on the plate
  int blockNum = 0;
  ComponentRef<Flowchart> flowchart;
  std::vector<ObjectRef> enteredObjects;  // the monsters overlapped now, in order of entry

  // Whether one of the object's components is of exactly `type`, not of a type derived from it.
  static bool HasComponent(const GameObject& object, const TypeInfo& type);

  void OnStart() override;
  void OnTriggerBegin(Collider2D& other) override;
  void OnTriggerEnd(Collider2D& other) override;
  void OnPointerUp(const PointerEvent& event) override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<MonsterCookie>& type);
};

}  // namespace tales
