#pragma once
// Storage for scene objects and components: blocks of one size class carved from large chunks,
// so objects made one after another lie next to each other and the frame walks memory in order.
// Main thread only, like everything that makes or destroys scene objects.

#include <cstddef>

namespace tales::detail {

void* PoolAllocate(std::size_t size);
void PoolFree(void* block, std::size_t size) noexcept;

}  // namespace tales::detail
