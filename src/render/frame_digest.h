#pragma once
// A cheap 64-bit digest of what a frame shows, so a window can tell a frame that looks like the
// last one it presented without drawing it. Equal frames give equal digests; a change gives a
// different one but for a one-in-2^64 chance.

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

namespace tales::render {

class FrameDigest {
 public:
  void AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ ^= bytes[i];
      value_ *= 0x100000001b3ull;
    }
  }
  template <class T>
  requires std::is_trivially_copyable_v<T>
  void Add(const T& value) { AddBytes(&value, sizeof value); }
  void Add(std::string_view text) {
    Add(text.size());
    AddBytes(text.data(), text.size());
  }
  template <class T>
  void Add(std::span<const T> values) {
    Add(values.size());
    AddBytes(values.data(), values.size_bytes());
  }

  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace tales::render
