/*
 * Turns scene openings and scene times into attribution events and logs each one after handing it
 * to the analytics service. It keeps no state; the caller passes the service in.
 */
#include "shell/global_statistic.h"

#include "base/log.h"
#include "services/analytics.h"
#include "services/system.h"

namespace tales {

void GlobalStatistic::OpenScene(Analytics& analytics, const std::string& type,
                                const std::string& name) {
  analytics.SendAttributionEvent("af_content_view",
                                 {{"af_content_type", type}, {"af_content", name}});
  Log("af_content_view");
}

void GlobalStatistic::OpenSceneTime(Analytics& analytics, const std::string& name,
                                    float totalTime) {
  // Formatted once, so the event and the log line carry the same text.
  const std::string seconds = FormatFloat(totalTime);
  analytics.SendAttributionEvent("scene_time", {{"sceneName", name}, {"sceneTime", seconds}});
  Log("scene_time: " + name + " - " + seconds);
}

}  // namespace tales
