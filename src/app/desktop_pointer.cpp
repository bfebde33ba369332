#include "app/desktop_pointer.h"

namespace tales::app {

void PointerFeed::Press(Vec2 windowPosition) {
  latest_ = layout_.ToScreenPoint(windowPosition);
  pending_.push_back({true, latest_});
}

void PointerFeed::Move(Vec2 windowPosition) {
  latest_ = layout_.ToScreenPoint(windowPosition);
}

void PointerFeed::Release(Vec2 windowPosition) {
  latest_ = layout_.ToScreenPoint(windowPosition);
  pending_.push_back({false, latest_});
}

void PointerFeed::Report(PointerInput& input) {
  if (pending_.empty()) {
    input.Report(down_, latest_);
    return;
  }
  Change change = pending_.front();
  pending_.pop_front();
  down_ = change.down;
  input.Report(down_, change.position);
}

}  // namespace tales::app
