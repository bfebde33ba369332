#pragma once
// Reading simdjson's parse of a scene file in place: a SceneValue for an element, and an
// object's members in the order and with the one value per name that a Json object holds them.

#include <simdjson.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene_value.h"

namespace tales {

class SceneValueAccess {
 public:
  static SceneValue Wrap(simdjson::dom::element element) {
    SceneValue value;
    std::memcpy(value.element_, &element, sizeof element);
    return value;
  }
  static simdjson::dom::element Unwrap(const SceneValue& value) {
    simdjson::dom::element element;
    std::memcpy(&element, value.element_, sizeof element);
    return element;
  }
  static SceneValue::Iterator WrapIterator(simdjson::dom::array::iterator it) {
    SceneValue::Iterator iterator;
    std::memcpy(iterator.iterator_, &it, sizeof it);
    return iterator;
  }
  static simdjson::dom::array::iterator UnwrapIterator(const SceneValue::Iterator& iterator) {
    simdjson::dom::array::iterator it;
    std::memcpy(&it, iterator.iterator_, sizeof it);
    return it;
  }

  static_assert(sizeof(simdjson::dom::element) == sizeof(SceneValue::element_) &&
                std::is_trivially_copyable_v<simdjson::dom::element>);
  static_assert(sizeof(simdjson::dom::array::iterator) == sizeof(SceneValue::Iterator::iterator_) &&
                std::is_trivially_copyable_v<simdjson::dom::array::iterator>);
};

// Sorted by name, the last of a repeated name winning. Objects of scene files have a handful of
// members, often written in order already, so a stable insertion sort in place is all it takes;
// a long object is merge sorted, so no file can make the sort take quadratic time.
class SceneMembers {
 public:
  struct Member {
    std::string_view first;
    simdjson::dom::element second;
  };

  explicit SceneMembers(simdjson::dom::object object) {
    // simdjson's count stops at 0xffffff; a larger object is counted one by one.
    std::size_t count = object.size();
    if (count >= 0xffffff)
      count = static_cast<std::size_t>(std::distance(object.begin(), object.end()));
    if (count > kInline) {
      heap_.resize(count);
      data_ = heap_.data();
    }
    std::size_t n = 0;
    if (count > kInline) {
      for (simdjson::dom::key_value_pair member : object)
        data_[n++] = {member.key, member.value};
      std::stable_sort(data_, data_ + n,
                       [](const Member& a, const Member& b) { return a.first < b.first; });
    } else {
      for (simdjson::dom::key_value_pair member : object) {
        std::size_t i = n++;
        for (; i > 0 && After(data_[i - 1].first, member.key); --i)
          new (&data_[i]) Member(data_[i - 1]);
        new (&data_[i]) Member{member.key, member.value};
      }
    }
    for (std::size_t i = 0; i < n; ++i)
      if (i + 1 == n || data_[i].first != data_[i + 1].first) data_[size_++] = data_[i];
  }
  SceneMembers(const SceneMembers&) = delete;
  SceneMembers& operator=(const SceneMembers&) = delete;

  const Member* begin() const { return data_; }
  const Member* end() const { return data_ + size_; }
  std::size_t size() const { return size_; }
  const simdjson::dom::element* Find(std::string_view name) const {
    for (const Member& member : *this)
      if (member.first == name) return &member.second;
    return nullptr;
  }

 private:
  // Names mostly differ in their first letter, which settles the order without a call.
  static bool After(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty() && a[0] != b[0])
      return static_cast<unsigned char>(a[0]) > static_cast<unsigned char>(b[0]);
    return a > b;
  }

  static_assert(std::is_trivially_copyable_v<Member> && std::is_trivially_destructible_v<Member>);
  // Left uninitialised: each entry is written before it is read.
  static constexpr std::size_t kInline = 8;
  alignas(Member) std::byte inline_[kInline * sizeof(Member)];
  std::vector<Member> heap_;
  Member* data_ = reinterpret_cast<Member*>(inline_);
  std::size_t size_ = 0;
};

}  // namespace tales
