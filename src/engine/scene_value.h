#pragma once
// A value of a scene file as simdjson parsed it, read in place: fields load straight from it
// rather than from a Json built for each of them. It answers the questions of Json that field
// codecs ask, in Json's names and with Json's answers (a whole number that is not negative is
// unsigned; an object's members come sorted by name, the last of a repeated name winning), so
// one codec reads both. It lives no longer than the parsed file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tales {

class SceneValue {
 public:
  class Iterator;
  class Item;

  bool is_null() const;
  bool is_boolean() const;
  bool is_number() const;
  bool is_number_integer() const;
  bool is_number_unsigned() const;
  bool is_string() const;
  bool is_array() const;
  bool is_object() const;
  // Entries of a list or an object; 0 for null and 1 for any other value, as Json counts.
  std::size_t size() const;

  // The value as a T of bool, std::int64_t, std::uint64_t, float, double or std::string; the
  // caller has checked its kind.
  template <class T>
  T get() const;
  std::string_view text() const;  // a string's characters

  // The entries of a list, in order.
  Iterator begin() const;
  Iterator end() const;
  // The members of an object, sorted by name with one value for each name.
  std::vector<Item> items() const;

  nlohmann::json ToJson() const;
  std::string dump() const { return ToJson().dump(); }

 private:
  friend class SceneValueAccess;
  alignas(8) std::byte element_[16]{};
};

template <>
bool SceneValue::get<bool>() const;
template <>
std::int64_t SceneValue::get<std::int64_t>() const;
template <>
std::uint64_t SceneValue::get<std::uint64_t>() const;
template <>
float SceneValue::get<float>() const;
template <>
double SceneValue::get<double>() const;
template <>
std::string SceneValue::get<std::string>() const;

class SceneValue::Iterator {
 public:
  SceneValue operator*() const;
  Iterator& operator++();
  bool operator==(const Iterator& other) const;

 private:
  friend class SceneValueAccess;
  alignas(8) std::byte iterator_[16]{};
};

class SceneValue::Item {
 public:
  Item(std::string_view key, SceneValue value) : key_(key), value_(value) {}
  std::string key() const { return std::string(key_); }
  std::string_view name() const { return key_; }
  const SceneValue& value() const { return value_; }

 private:
  std::string_view key_;
  SceneValue value_;
};

}  // namespace tales
