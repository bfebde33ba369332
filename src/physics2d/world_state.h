#pragma once
// The state behind ColliderWorld: collider slots, the dynamic tree of those that take part, and
// the pairs that overlapped at the last step. Internal to the 2D overlap adapter.

#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "physics2d/physics2d.h"
#include "physics2d/world_shape.h"

namespace tales::physics2d {

struct Collider {
  ColliderShape shape;
  Pose pose;
  bool trigger = false;
  bool enabled = true;
  std::uint64_t userValue = 0;
  std::uint64_t serial = 0;  // creation order, which orders events and query results
  std::uint32_t generation = 1;
  bool alive = false;
  bool moved = false;  // since the last step: its pairs need testing again
  WorldShape world;
  std::int32_t proxy = b2_nullNode;  // in the tree exactly while it takes part
  bool swept = false;                // the slot has an entry in the sweep list
};

// A collider's box as the last sweep saw it, kept apart from the colliders so that the sweep
// reads memory in order.
struct SweepEntry {
  b2AABB box;
  std::uint32_t slot = 0;
  bool moved = false;
};

// Both sides by id, the one created first in `a`.
struct PairKey {
  ColliderId a;
  ColliderId b;
  friend bool operator==(PairKey, PairKey) = default;
};

// Without noexcept the map would keep every hash beside its pair.
struct PairKeyHash {
  std::size_t operator()(PairKey key) const noexcept;
};

// What a pair keeps beyond its key, packed so that a pair and its key fill one 64-byte block:
// a scene at rest holds several pairs for each collider.
struct Pair {
  std::uint64_t userValueA = 0;
  std::uint64_t userValueB = 0;
  std::uint64_t serialA = 0;
  std::uint64_t serialB : 63 = 0;
  std::uint64_t trigger : 1 = 0;
};

// The tree hands a callback object to its queries; these take a lambda instead.
template <typename F>
void QueryTree(const b2DynamicTree& tree, const b2AABB& box, F&& visit) {
  struct Callback {
    F& visit;
    bool QueryCallback(std::int32_t proxy) {
      visit(proxy);
      return true;
    }
  } callback{visit};
  tree.Query(&callback, box);
}

// `visit(input, proxy)` returns the fraction to cut the ray to, or input.maxFraction to go on.
template <typename F>
void RayCastTree(const b2DynamicTree& tree, const b2RayCastInput& input, F&& visit) {
  struct Callback {
    F& visit;
    float RayCastCallback(const b2RayCastInput& in, std::int32_t proxy) { return visit(in, proxy); }
  } callback{visit};
  tree.RayCast(&callback, input);
}

struct WorldState {
  std::vector<Collider> slots;
  std::vector<std::uint32_t> freeSlots;
  std::uint64_t nextSerial = 1;
  b2DynamicTree tree;
  std::unordered_map<PairKey, Pair, PairKeyHash> pairs;
  std::vector<std::uint32_t> movedSlots;
  std::size_t takingPart = 0;  // colliders in the tree
  // The colliders that took part at the last sweep, by the lower x of their box.
  std::vector<SweepEntry> sweep;

  Collider* Find(ColliderId id);
  const Collider* Find(ColliderId id) const;
  // The collider in the slot behind a tree proxy.
  std::uint32_t SlotOf(std::int32_t proxy) const;
  ColliderRef RefOf(std::uint32_t slot) const;

  // Rebuilds the world shape after any change and puts the collider in or out of the tree.
  void Refresh(std::uint32_t slot);

  // Calls `meet(slot, other)` at least once for every pair of colliders that take part, of which
  // one or both moved since the last step and whose boxes may overlap.
  void ForEachMovedPair(const std::function<void(std::uint32_t, std::uint32_t)>& meet);

 private:
  // Brings the sweep list up to date with the colliders.
  void UpdateSweep();
};

}  // namespace tales::physics2d
