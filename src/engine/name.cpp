#include "engine/name.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace tales {
namespace {

// Texts live in fixed blocks that never move, so reading one takes no lock while another thread
// adds a new text; only adding takes the lock.
constexpr std::uint32_t kBlockTexts = 1024;
constexpr std::uint32_t kBlocks = 4096;

class NameTable {
 public:
  NameTable() {
    // In the order of the preset names' numbers.
    for (const char* preset : {"", "Untagged", "Default"})
      Add(preset);
  }

  std::uint32_t Find(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (auto it = numbers_.find(text); it != numbers_.end()) return it->second;
    return Add(text);
  }

  const std::string& Text(std::uint32_t index) const {
    return blocks_[index / kBlockTexts].load(std::memory_order_acquire)[index % kBlockTexts];
  }

 private:
  std::uint32_t Add(std::string_view text) {
    const std::uint32_t index = count_;
    if (index == kBlockTexts * kBlocks) throw std::length_error("too many distinct names");
    auto& block = blocks_[index / kBlockTexts];
    std::string* texts = block.load(std::memory_order_relaxed);
    if (texts == nullptr) {
      texts = new std::string[kBlockTexts];
      block.store(texts, std::memory_order_release);
    }
    texts[index % kBlockTexts] = text;
    numbers_.emplace(texts[index % kBlockTexts], index);
    ++count_;
    return index;
  }

  std::mutex mutex_;
  std::array<std::atomic<std::string*>, kBlocks> blocks_{};
  std::unordered_map<std::string_view, std::uint32_t> numbers_;
  std::uint32_t count_ = 0;
};

NameTable& Table() {
  // Never destroyed: names are read until the very end of the program.
  static NameTable* table = new NameTable;
  return *table;
}

}  // namespace

Name::Name(std::string_view text) : index_(text.empty() ? 0 : Table().Find(text)) {}

const std::string& Name::str() const {
  return Table().Text(index_);
}

}  // namespace tales
