#pragma once
// Commands that reach outside the flowchart by message sending: CallStatistics sends a named
// method with one text to every component of its target, FlowLoad sends "Load" (a bundle scene
// loader answers it). Both call at once for a delay of 0 and after that many seconds of game
// time otherwise, and let the block go on at once either way.

#include <string>
#include <vector>

#include "flowchart/flowchart.h"

namespace tales {

// The pink both message commands and LoadAddressable show in the authoring tools.
inline constexpr Color kOutsideCommandColor{235 / 255.0f, 191 / 255.0f, 217 / 255.0f, 1};

class CallStatistics : public Command {
 public:
  ObjectRef targetObject;
  std::string StringValue;
  std::string methodName;
  float delay = 0;

  static void Describe(TypeBuilder<CallStatistics>& type);

  void OnEnter() override;
  std::string GetSummary() const override;
  Color GetButtonColor() const override { return kOutsideCommandColor; }
  // Sends `methodName` with `StringValue` now; no receiver is no error.
  virtual void CallTheMethod();

 protected:
  void ValidateCommand(std::vector<std::string>& problems) const override;
};

class FlowLoad : public Command {
 public:
  ObjectRef targetObject;
  float delay = 0;

  static void Describe(TypeBuilder<FlowLoad>& type);

  void OnEnter() override;
  std::string GetSummary() const override;
  Color GetButtonColor() const override { return kOutsideCommandColor; }
  // Sends "Load" without an argument now; no receiver is no error.
  virtual void CallTheMethod();

 protected:
  void ValidateCommand(std::vector<std::string>& problems) const override;
};

}  // namespace tales
