#include "engine/object_pool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace tales::detail {
namespace {

// Sizes round up to 8 bytes. A type aligned to 16 is a multiple of 16 in size, so its blocks,
// from a chunk aligned to a cache line, stay aligned to 16.
constexpr std::size_t kGrain = 8;
constexpr std::size_t kLargest = 1024;  // bigger blocks go to the general allocator
constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr std::size_t kCacheLine = 64;

struct FreeBlock {
  FreeBlock* next;
};

class Pool {
 public:
  void* Allocate(std::size_t size) {
    std::size_t index = (size + kGrain - 1) / kGrain;
    SizeClass& sizeClass = classes_[index];
    if (sizeClass.free != nullptr) {
      FreeBlock* block = sizeClass.free;
      sizeClass.free = block->next;
      return block;
    }
    std::size_t blockBytes = index * kGrain;
    if (sizeClass.left < blockBytes) {
      chunks_.emplace_back(
          static_cast<std::byte*>(::operator new (kChunkBytes, std::align_val_t{kCacheLine})));
      sizeClass.next = chunks_.back().get();
      sizeClass.left = kChunkBytes;
    }
    void* block = sizeClass.next;
    sizeClass.next += blockBytes;
    sizeClass.left -= blockBytes;
    return block;
  }

  void Free(void* block, std::size_t size) noexcept {
    SizeClass& sizeClass = classes_[(size + kGrain - 1) / kGrain];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = sizeClass.free;
    sizeClass.free = freed;
  }

 private:
  struct SizeClass {
    FreeBlock* free = nullptr;
    std::byte* next = nullptr;
    std::size_t left = 0;
  };
  std::array<SizeClass, kLargest / kGrain + 1> classes_{};
  struct ChunkDelete {
    void operator()(std::byte* chunk) const {
      ::operator delete (chunk, std::align_val_t{kCacheLine});
    }
  };
  std::vector<std::unique_ptr<std::byte, ChunkDelete>> chunks_;
};

Pool& ThePool() {
  // Never destroyed: components of objects that outlive main's locals still free into it.
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

// Under AddressSanitizer every block comes from the general allocator, so it still catches a
// use after free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

void* PoolAllocate(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  return ThePool().Allocate(size);
}

void PoolFree(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (!kPooled || size > kLargest) return ::operator delete(block, size);
  ThePool().Free(block, size);
}

}  // namespace tales::detail
