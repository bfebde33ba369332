#pragma once
// A flowchart command that holds its block until one of its two operations is called on it
// by name (a command that calls a method with a text argument reaches it). It reports nothing.

#include <string>

#include "flowchart/flowchart.h"

namespace tales {

class Statistics : public Command {
 public:
  static void Describe(TypeBuilder<Statistics>& type);

  void OnEnter() override {}
  void LogAchieveLevelEvent(const std::string& level);
  void LogPressBtnEvent(const std::string& btnName);
};

}  // namespace tales
