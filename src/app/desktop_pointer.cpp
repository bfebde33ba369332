/*
 * Keeps a track for each pointer, with its newest position and a queue of presses and releases,
 * and passes them to the engine's input frame by frame. Finger events first go through fingers_,
 * which ties a finger's id to a pointer number while it is down. Positions are mapped as events
 * arrive, so SetLayout has to come before them.
 */
#include "app/desktop_pointer.h"

#include <algorithm>

namespace tales::app {

void PointerFeed::Press(Vec2 windowPosition, PointerId pointer) {
  Track& track = TrackOf(pointer);
  track.latest = layout_.ToScreenPoint(windowPosition);
  track.pending.push_back({true, track.latest});
}

void PointerFeed::Move(Vec2 windowPosition, PointerId pointer) {
  // Moves are not queued: only the newest position counts, and it is reported once no press or
  // release is pending.
  TrackOf(pointer).latest = layout_.ToScreenPoint(windowPosition);
}

void PointerFeed::Release(Vec2 windowPosition, PointerId pointer) {
  Track& track = TrackOf(pointer);
  track.latest = layout_.ToScreenPoint(windowPosition);
  track.pending.push_back({false, track.latest});
}

void PointerFeed::PressFinger(std::int64_t finger, Vec2 windowPosition) {
  if (FindFinger(finger) != nullptr) return;
  PointerId pointer = kPrimaryPointer;
  // The lowest free number from 1 is taken: with the primary pointer and 2 held, the next finger
  // gets 1.
  if (!fingers_.empty()) {
    pointer = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.pointer == pointer; }))
      ++pointer;
  }
  fingers_.push_back({finger, pointer});
  Press(windowPosition, pointer);
}

void PointerFeed::MoveFinger(std::int64_t finger, Vec2 windowPosition) {
  if (const Finger* found = FindFinger(finger)) Move(windowPosition, found->pointer);
}

void PointerFeed::ReleaseFinger(std::int64_t finger, Vec2 windowPosition) {
  const Finger* found = FindFinger(finger);
  if (found == nullptr) return;
  // Release comes before the erase because found points into fingers_.
  Release(windowPosition, found->pointer);
  std::erase_if(fingers_, [&](const Finger& f) { return f.finger == finger; });
}

void PointerFeed::Report(PointerInput& input) {
  for (Track& track : tracks_) {
    if (track.pending.empty()) {
      input.Report(track.pointer, track.down, track.latest);
      continue;
    }
    // A press at A and a release at B queued together report down at A in this frame and up at B
    // in the next.
    Change change = track.pending.front();
    track.pending.pop_front();
    track.down = change.down;
    input.Report(track.pointer, track.down, change.position);
  }
  // A lifted finger's track is done once its lift is reported; the primary one stays.
  std::erase_if(tracks_, [](const Track& t) {
    return t.pointer != kPrimaryPointer && !t.down && t.pending.empty();
  });
}

// The reference holds only until tracks_ gains or loses an element.
PointerFeed::Track& PointerFeed::TrackOf(PointerId pointer) {
  for (Track& track : tracks_)
    if (track.pointer == pointer) return track;
  Track& added = tracks_.emplace_back();
  added.pointer = pointer;
  return added;
}

const PointerFeed::Finger* PointerFeed::FindFinger(std::int64_t finger) const {
  for (const Finger& f : fingers_)
    if (f.finger == finger) return &f;
  return nullptr;
}

}  // namespace tales::app
