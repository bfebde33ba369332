// Colliders coming and going, and the changes that put them in or out of the tree.

#include <cstdint>
#include <functional>
#include <utility>

#include "physics2d/physics2d.h"
#include "physics2d/world_state.h"

namespace tales {
namespace physics2d {

// Multiplying one half before the XOR keeps a pair and its swapped twin from hashing alike by
// symmetry.
std::size_t PairKeyHash::operator()(PairKey key) const noexcept {
  auto half = [](ColliderId id) { return std::uint64_t{id.index} << 32 | id.generation; };
  return std::hash<std::uint64_t>{}(half(key.a) * 0x9E3779B97F4A7C15ull ^ half(key.b));
}

Collider* WorldState::Find(ColliderId id) {
  return const_cast<Collider*>(std::as_const(*this).Find(id));
}

// Index 3 names slots[2]. An id from before the slot was freed fails the generation test, and a
// freed slot fails on `alive`.
const Collider* WorldState::Find(ColliderId id) const {
  if (id.index == 0 || id.index > slots.size()) return nullptr;
  const Collider& collider = slots[id.index - 1];
  return collider.alive && collider.generation == id.generation ? &collider : nullptr;
}

// The tree's user data is the slot number itself, cast to a pointer by Refresh, so it must never
// be dereferenced.
std::uint32_t WorldState::SlotOf(std::int32_t proxy) const {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(tree.GetUserData(proxy)));
}

ColliderRef WorldState::RefOf(std::uint32_t slot) const {
  const Collider& collider = slots[slot];
  return {{slot + 1, collider.generation}, collider.userValue};
}

// Callers change the collider's fields first and then call this, which rebuilds the world shape
// and adds, moves or removes the tree proxy to match. The collider is marked moved even when it
// leaves the tree, because Step returns early with nothing marked and its pairs would not end.
void WorldState::Refresh(std::uint32_t slot) {
  Collider& collider = slots[slot];
  // Read before the box is overwritten; the tree takes the shift between the centres as a hint of
  // the motion.
  b2Vec2 oldCenter = collider.world.aabb.GetCenter();
  collider.world = MakeWorldShape(collider.shape, collider.pose);
  bool takesPart = collider.alive && collider.enabled && !collider.world.empty;
  if (takesPart && collider.proxy == b2_nullNode) {
    void* userData = reinterpret_cast<void*>(std::uintptr_t{slot});
    collider.proxy = tree.CreateProxy(collider.world.aabb, userData);
    ++takingPart;
  } else if (takesPart) {
    tree.MoveProxy(collider.proxy, collider.world.aabb,
                   collider.world.aabb.GetCenter() - oldCenter);
  } else if (collider.proxy != b2_nullNode) {
    tree.DestroyProxy(collider.proxy);
    collider.proxy = b2_nullNode;
    --takingPart;
  }
  // The flag keeps a slot from being listed twice before Step clears both.
  if (!collider.moved) {
    collider.moved = true;
    movedSlots.push_back(slot);
  }
}

}  // namespace physics2d

using physics2d::Collider;

ColliderWorld::ColliderWorld() : state_(std::make_unique<physics2d::WorldState>()) {}

ColliderWorld::~ColliderWorld() = default;

ColliderId ColliderWorld::Create(const ColliderDef& def) {
  auto& state = *state_;
  std::uint32_t slot;
  if (state.freeSlots.empty()) {
    slot = static_cast<std::uint32_t>(state.slots.size());
    state.slots.emplace_back();
  } else {
    slot = state.freeSlots.back();
    state.freeSlots.pop_back();
  }
  // A reused slot keeps its generation and its place in the moved list.
  Collider& collider = state.slots[slot];
  collider.shape = def.shape;
  collider.pose = def.pose;
  collider.trigger = def.trigger;
  collider.enabled = def.enabled;
  collider.userValue = def.userValue;
  // Slots are reused, so the serial, not the slot, tells creation order.
  collider.serial = state.nextSerial++;
  // Must be set before Refresh, which otherwise leaves the collider out of the tree.
  collider.alive = true;
  state.Refresh(slot);
  return {slot + 1, collider.generation};
}

void ColliderWorld::Destroy(ColliderId id) {
  Collider* collider = state_->Find(id);
  if (!collider) return;
  collider->alive = false;
  state_->Refresh(id.index - 1);
  // Zero is skipped so that no live id ever equals {}.
  if (++collider->generation == 0) collider->generation = 1;
  // The slot may be reused before the next step: old pairs carry the old generation, so Find
  // rejects them and Step ends them.
  state_->freeSlots.push_back(id.index - 1);
}

bool ColliderWorld::IsAlive(ColliderId id) const {
  return state_->Find(id) != nullptr;
}

void ColliderWorld::SetPose(ColliderId id, const Pose& pose) {
  Collider* collider = state_->Find(id);
  // The engine sets every pose every step; one that did not change keeps its pairs untested.
  if (!collider || collider->pose == pose) return;
  collider->pose = pose;
  state_->Refresh(id.index - 1);
}

void ColliderWorld::SetShape(ColliderId id, const ColliderShape& shape) {
  Collider* collider = state_->Find(id);
  // Set every step too: an unchanged shape leaves the collider at rest.
  if (!collider || collider->shape == shape) return;
  collider->shape = shape;
  state_->Refresh(id.index - 1);
}

void ColliderWorld::SetTrigger(ColliderId id, bool trigger) {
  Collider* collider = state_->Find(id);
  if (!collider || collider->trigger == trigger) return;
  // The box stays the same, but the moved mark makes Step compare the kind of its pairs again.
  collider->trigger = trigger;
  state_->Refresh(id.index - 1);
}

void ColliderWorld::SetEnabled(ColliderId id, bool enabled) {
  Collider* collider = state_->Find(id);
  if (!collider || collider->enabled == enabled) return;
  // Disabling keeps the slot and the id; only the tree proxy goes, and enabling makes a new one
  // unless the shape is empty.
  collider->enabled = enabled;
  state_->Refresh(id.index - 1);
}

}  // namespace tales
