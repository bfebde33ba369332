#pragma once
// The fir tree of the decorating scene: which toys hang on it (the objects tagged "Toys" inside
// its trigger area, in the order they came, once for each contact), and hiding what is left
// over once the child is done.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"

namespace tales {

inline constexpr const char* kToysTag = "Toys";
inline constexpr const char* kBoxTag = "Box";

class Pine : public Component {
 public:
  // Hides every box and every toy that is not on the tree.
  void HideUnused();
  const std::vector<ObjectRef>& entered() const { return enteredObjects; }

  void OnTriggerBegin(Collider2D& other) override;
  void OnTriggerEnd(Collider2D& other) override;
  std::string DumpState() const override;
  static void Describe(TypeBuilder<Pine>& type);

 private:
  std::vector<ObjectRef> enteredObjects;
};

}  // namespace tales
