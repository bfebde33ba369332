/*
 * Lets a waiting flowchart block go on: both logging operations ignore their text and only call
 * Continue, which the empty OnEnter leaves to them.
 */
#include "shell/statistics.h"

namespace tales {

void Statistics::Describe(TypeBuilder<Statistics>& type) {
  DescribeCommand(type, {"Analytics", "Statistics",
                         "Waits until LogAchieveLevelEvent or LogPressBtnEvent is called on it."})
      .Method("LogAchieveLevelEvent", &Statistics::LogAchieveLevelEvent)
      .Method("LogPressBtnEvent", &Statistics::LogPressBtnEvent);
}

void Statistics::LogAchieveLevelEvent(const std::string& /*level*/) {
  Continue();
}

void Statistics::LogPressBtnEvent(const std::string& /*btnName*/) {
  Continue();
}

}  // namespace tales
