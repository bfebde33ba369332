// One physics step: which pairs began and ended since the last one.

#include <algorithm>
#include <tuple>

#include "physics2d/physics2d.h"
#include "physics2d/world_state.h"

namespace tales {

using physics2d::Collider;
using physics2d::Pair;
using physics2d::PairKey;

namespace {

struct SortedEvent {
  std::uint64_t serialA;
  std::uint64_t serialB;
  ContactEvent event;
};

struct StepEvents {
  std::vector<SortedEvent> triggerEnds;
  std::vector<SortedEvent> triggerBegins;
  std::vector<SortedEvent> collisionBegins;

  void Begin(PairKey key, const Pair& pair) {
    auto& group = pair.trigger ? triggerBegins : collisionBegins;
    auto kind = pair.trigger ? ContactKind::TriggerBegin : ContactKind::CollisionBegin;
    group.push_back(Sorted(kind, key, pair));
  }

  // Solid pairs end without an event; ending them only lets them begin again.
  void End(PairKey key, const Pair& pair) {
    if (pair.trigger) triggerEnds.push_back(Sorted(ContactKind::TriggerEnd, key, pair));
  }

  static SortedEvent Sorted(ContactKind kind, PairKey key, const Pair& pair) {
    return {pair.serialA, pair.serialB, {kind, {key.a, pair.userValueA}, {key.b, pair.userValueB}}};
  }

  std::vector<ContactEvent> InOrder() {
    std::vector<ContactEvent> events;
    for (auto* group : {&triggerEnds, &triggerBegins, &collisionBegins}) {
      std::sort(group->begin(), group->end(), [](const SortedEvent& x, const SortedEvent& y) {
        return std::tie(x.serialA, x.serialB) < std::tie(y.serialA, y.serialB);
      });
      for (const auto& sorted : *group)
        events.push_back(sorted.event);
    }
    return events;
  }
};

bool TakesPart(const Collider* collider) {
  return collider && collider->proxy != b2_nullNode;
}

}  // namespace

std::vector<ContactEvent> ColliderWorld::Step() {
  auto& state = *state_;
  // Every change to a collider marks it moved, so with none marked no pair can have changed.
  if (state.movedSlots.empty()) return {};
  StepEvents events;

  // Pairs from the last step: gone with a side, apart, or changed between trigger and solid.
  for (auto it = state.pairs.begin(); it != state.pairs.end();) {
    const PairKey key = it->first;
    Pair& pair = it->second;
    const Collider* a = state.Find(key.a);
    const Collider* b = state.Find(key.b);
    bool keep = TakesPart(a) && TakesPart(b);
    if (keep && (a->moved || b->moved)) {
      keep = physics2d::Overlaps(a->world, b->world);
      bool trigger = a->trigger || b->trigger;
      if (keep && trigger != static_cast<bool>(pair.trigger)) {
        events.End(key, pair);
        pair.trigger = trigger;
        events.Begin(key, pair);
      }
    }
    if (keep) {
      ++it;
    } else {
      events.End(key, pair);
      it = state.pairs.erase(it);
    }
  }

  // New pairs: only a collider that moved can have met another.
  state.ForEachMovedPair([&](std::uint32_t slot, std::uint32_t other) {
    const Collider& x = state.slots[slot];
    const Collider& y = state.slots[other];
    bool xFirst = x.serial < y.serial;
    ColliderRef first = state.RefOf(xFirst ? slot : other);
    ColliderRef second = state.RefOf(xFirst ? other : slot);
    PairKey key{first.id, second.id};
    if (state.pairs.contains(key) || !physics2d::Overlaps(x.world, y.world)) return;
    Pair pair;
    pair.userValueA = first.userValue;
    pair.userValueB = second.userValue;
    pair.serialA = std::min(x.serial, y.serial);
    pair.serialB = std::max(x.serial, y.serial);
    pair.trigger = x.trigger || y.trigger;
    events.Begin(key, pair);
    state.pairs.emplace(key, pair);
  });
  for (std::uint32_t slot : state.movedSlots)
    state.slots[slot].moved = false;
  state.movedSlots.clear();

  return events.InOrder();
}

}  // namespace tales
