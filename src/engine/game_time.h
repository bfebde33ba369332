#pragma once
// Frame time. Scaled values stand still while timeScale is 0; real values never do.

namespace tales {

struct GameTime {
  static constexpr double fixedDeltaTime = 0.02;

  double time = 0;                  // scaled seconds since start-up
  double deltaTime = 0;             // scaled duration of the current frame
  double unscaledDeltaTime = 0;     // real duration of the current frame
  double realtimeSinceStartup = 0;  // real seconds since start-up, as the frame began
  double fixedTime = 0;             // scaled time of the last physics step
  float timeScale = 1;
  long long frameCount = 0;
};

}  // namespace tales
