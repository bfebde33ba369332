/*
 * Prepares each frame, but draws and presents it only when its digest differs from the last one
 * shown or redraw is set.
 */
#include "app/desktop_frames.h"

#include "engine/engine.h"
#include "render/renderer.h"

namespace tales::app {

bool FramePresenter::Show(Engine& engine, bool redraw) {
  std::uint64_t digest = renderer_.Prepare(engine);
  // An empty shown_ equals no digest, so the first frame is presented.
  if (!redraw && shown_ == digest) {
    ++unchanged_;
    return false;
  }
  renderer_.DrawPrepared();
  present_();
  shown_ = digest;
  unchanged_ = 0;
  ++presented_;
  return true;
}

}  // namespace tales::app
