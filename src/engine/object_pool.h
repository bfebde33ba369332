#pragma once
// Storage for scene objects and components: blocks of one size class carved from large chunks,
// so objects made one after another lie next to each other and the frame walks memory in order.
// Main thread only, like everything that makes or destroys scene objects.

#include <cstddef>

namespace tales::detail {

void* PoolAllocate(std::size_t size);
void PoolFree(void* block, std::size_t size) noexcept;

// For the small lists objects hold, such as their components: a few pointers, which the general
// allocator would round up and head with its own bookkeeping.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { PoolFree(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const {
    return true;
  }
};

}  // namespace tales::detail
