// Which pairs of colliders may have met since the last step. With many colliders moving, one
// sweep along x over all boxes beats a tree query per mover by several times; with few moving,
// the tree queries win, as they leave the colliders at rest alone.

#include <algorithm>

#include "physics2d/world_state.h"

namespace tales::physics2d {
namespace {

// The sweep takes over once this share of the colliders (one in so many) has moved.
constexpr std::size_t kSweepShare = 8;

bool LowerXBefore(const SweepEntry& x, const SweepEntry& y) {
  return x.box.lowerBound.x < y.box.lowerBound.x;
}

}  // namespace

// Only steps that sweep bring the list up to date. The insertion sort then undoes the moves of
// all the steps in between at once, which costs no more than sorting after each of them.
void WorldState::UpdateSweep() {
  std::size_t kept = 0;
  for (const SweepEntry& entry : sweep) {
    Collider& collider = slots[entry.slot];
    if (collider.proxy == b2_nullNode) {
      collider.swept = false;
      continue;
    }
    sweep[kept++] = {collider.world.aabb, entry.slot, collider.moved};
  }
  sweep.resize(kept);
  // Boxes move little from one step to the next, so the list is nearly in order and an
  // insertion sort is close to linear.
  for (std::size_t i = 1; i < kept; ++i) {
    SweepEntry entry = sweep[i];
    std::size_t j = i;
    for (; j > 0 && LowerXBefore(entry, sweep[j - 1]); --j)
      sweep[j] = sweep[j - 1];
    sweep[j] = entry;
  }
  // Newcomers, possibly a whole scene of them, are sorted apart and merged in.
  for (std::uint32_t slot = 0; slot < slots.size(); ++slot) {
    Collider& collider = slots[slot];
    if (collider.proxy == b2_nullNode || collider.swept) continue;
    collider.swept = true;
    sweep.push_back({collider.world.aabb, slot, collider.moved});
  }
  auto firstNew = sweep.begin() + static_cast<std::ptrdiff_t>(kept);
  std::sort(firstNew, sweep.end(), LowerXBefore);
  std::inplace_merge(sweep.begin(), firstNew, sweep.end(), LowerXBefore);
}

void WorldState::ForEachMovedPair(const std::function<void(std::uint32_t, std::uint32_t)>& meet) {
  std::size_t moved = 0;
  for (std::uint32_t slot : movedSlots)
    moved += slots[slot].proxy != b2_nullNode;
  if (moved == 0) return;

  if (moved * kSweepShare >= takingPart) {
    UpdateSweep();
    for (std::size_t i = 0; i < sweep.size(); ++i) {
      const SweepEntry& x = sweep[i];
      for (std::size_t j = i + 1;
           j < sweep.size() && sweep[j].box.lowerBound.x <= x.box.upperBound.x; ++j) {
        const SweepEntry& y = sweep[j];
        if ((x.moved || y.moved) && y.box.lowerBound.y <= x.box.upperBound.y &&
            x.box.lowerBound.y <= y.box.upperBound.y)
          meet(x.slot, y.slot);
      }
    }
    return;
  }

  // When both moved, the pair is met from the lower slot.
  for (std::uint32_t slot : movedSlots) {
    const Collider& mover = slots[slot];
    if (mover.proxy == b2_nullNode) continue;
    QueryTree(tree, mover.world.aabb, [&](std::int32_t proxy) {
      std::uint32_t other = SlotOf(proxy);
      if (other != slot && !(slots[other].moved && other < slot)) meet(slot, other);
    });
  }
}

}  // namespace tales::physics2d
