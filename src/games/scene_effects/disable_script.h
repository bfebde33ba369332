#pragma once
// Switches off a component of another object, named by its type, when called by name.

#include <string>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class disablescript : public Component {
 public:
  ObjectRef otherobj;
  std::string scr;  // the type name of a component on `otherobj`

  static void Describe(TypeBuilder<disablescript>& type);
  void Validate(std::vector<std::string>& problems) const override;

 private:
  // The component stays attached, switched off. One log line when there is none of that type.
  void disscript();
};

}  // namespace tales
