#pragma once
// The reporting operations every analytics event of the application goes through.

#include <string>

namespace tales {

class Analytics;

class GlobalStatistic {
 public:
  GlobalStatistic() = delete;

  // "af_content_view" with "af_content_type" and "af_content".
  static void OpenScene(Analytics& analytics, const std::string& type, const std::string& name);
  // "scene_time" with "sceneName" and "sceneTime", the seconds in the culture's number format.
  static void OpenSceneTime(Analytics& analytics, const std::string& name, float totalTime);
};

}  // namespace tales
