#pragma once
// Times SDL's own drawing calls, so a benchmark can tell SDL's share of a frame from ours.

#include <chrono>

#include "render/renderer.h"

namespace tales::render {

class DrawTimer {
 public:
  template <class Call>
  void operator()(Call&& call) {
    if (!on) {
      call();
      return;
    }
    auto start = std::chrono::steady_clock::now();
    call();
    stats.drawSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++stats.drawCalls;
  }

  void BeginFrame() { stats = {}; }

  bool on = false;
  RenderStats stats;
};

}  // namespace tales::render
