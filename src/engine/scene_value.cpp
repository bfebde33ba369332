/*
 * Answers questions about a parsed scene value and converts it, by way of simdjson's own handles.
 * Each call copies the handle out of the raw bytes in a SceneValue or its Iterator through
 * SceneValueAccess, asks simdjson, and wraps any element or position it hands back, which keeps
 * simdjson's types out of scene_value.h. The handles point into the parsed document, so that must
 * outlive them. Callers check the kind before they convert or iterate, as simdjson's conversions
 * throw on a wrong kind.
 */
#include "engine/scene_value.h"

#include "engine/scene_members.h"

namespace tales {
namespace {

using Type = simdjson::dom::element_type;

// The value must have come from Wrap: a default-made SceneValue holds zero bytes and refers to no
// element.
Type TypeOf(const SceneValue& value) {
  return SceneValueAccess::Unwrap(value).type();
}

}  // namespace

bool SceneValue::is_null() const {
  return TypeOf(*this) == Type::NULL_VALUE;
}
bool SceneValue::is_boolean() const {
  return TypeOf(*this) == Type::BOOL;
}
bool SceneValue::is_string() const {
  return TypeOf(*this) == Type::STRING;
}
bool SceneValue::is_array() const {
  return TypeOf(*this) == Type::ARRAY;
}
bool SceneValue::is_object() const {
  return TypeOf(*this) == Type::OBJECT;
}

bool SceneValue::is_number() const {
  const Type type = TypeOf(*this);
  return type == Type::INT64 || type == Type::UINT64 || type == Type::DOUBLE;
}

// The way the number is written decides: 2 is an integer, 2.0 is held as DOUBLE and is not.
bool SceneValue::is_number_integer() const {
  const Type type = TypeOf(*this);
  return type == Type::INT64 || type == Type::UINT64;
}

// simdjson uses UINT64 only for numbers too large for INT64, so 5 arrives as INT64 and needs the
// sign test to count as unsigned.
bool SceneValue::is_number_unsigned() const {
  const simdjson::dom::element element = SceneValueAccess::Unwrap(*this);
  return element.type() == Type::UINT64 ||
         (element.type() == Type::INT64 && std::int64_t(element) >= 0);
}

std::size_t SceneValue::size() const {
  const simdjson::dom::element element = SceneValueAccess::Unwrap(*this);
  switch (element.type()) {
    case Type::ARRAY:
      return simdjson::dom::array(element).size();
    case Type::OBJECT:
      // Counted after repeated names are merged, so {"a": 1, "a": 2} gives 1. This sorts the
      // members on each call.
      return items().size();
    case Type::NULL_VALUE:
      return 0;
    default:
      return 1;
  }
}

template <>
bool SceneValue::get<bool>() const {
  return bool(SceneValueAccess::Unwrap(*this));
}

template <>
std::int64_t SceneValue::get<std::int64_t>() const {
  const simdjson::dom::element element = SceneValueAccess::Unwrap(*this);
  switch (element.type()) {
    case Type::INT64:
      return std::int64_t(element);
    case Type::UINT64:
      // A UINT64 lies above the signed range, so it wraps: 9223372036854775808 becomes
      // -9223372036854775808.
      return static_cast<std::int64_t>(std::uint64_t(element));
    default:
      return static_cast<std::int64_t>(double(element));
  }
}

template <>
std::uint64_t SceneValue::get<std::uint64_t>() const {
  const simdjson::dom::element element = SceneValueAccess::Unwrap(*this);
  switch (element.type()) {
    case Type::INT64:
      // A negative number wraps, -1 to 18446744073709551615, so a caller that must refuse it asks
      // is_number_unsigned() first.
      return static_cast<std::uint64_t>(std::int64_t(element));
    case Type::UINT64:
      return std::uint64_t(element);
    default:
      return static_cast<std::uint64_t>(double(element));
  }
}

template <>
double SceneValue::get<double>() const {
  const simdjson::dom::element element = SceneValueAccess::Unwrap(*this);
  switch (element.type()) {
    case Type::INT64:
      return static_cast<double>(std::int64_t(element));
    case Type::UINT64:
      return static_cast<double>(std::uint64_t(element));
    default:
      return double(element);
  }
}

// As Json converts: from the number as it is held, not by way of a double.
template <>
float SceneValue::get<float>() const {
  // Going through double could round twice: 2^60 + 2^36 + 1 would lose its 1, become a tie and
  // fall to 2^60, where the direct conversion gives 2^60 + 2^37.
  const simdjson::dom::element element = SceneValueAccess::Unwrap(*this);
  switch (element.type()) {
    case Type::INT64: {
      const auto value = std::int64_t(element);
      return value >= 0 ? static_cast<float>(static_cast<std::uint64_t>(value))
                        : static_cast<float>(value);
    }
    case Type::UINT64:
      return static_cast<float>(std::uint64_t(element));
    default:
      return static_cast<float>(double(element));
  }
}

template <>
std::string SceneValue::get<std::string>() const {
  return std::string(text());
}

// The view refers to the parsed document's characters; get<std::string>() makes a copy that can
// outlive it.
std::string_view SceneValue::text() const {
  return std::string_view(SceneValueAccess::Unwrap(*this));
}

SceneValue::Iterator SceneValue::begin() const {
  return SceneValueAccess::WrapIterator(
      simdjson::dom::array(SceneValueAccess::Unwrap(*this)).begin());
}

SceneValue::Iterator SceneValue::end() const {
  return SceneValueAccess::WrapIterator(
      simdjson::dom::array(SceneValueAccess::Unwrap(*this)).end());
}

// The sorted table is local, but the items stay valid after it is gone, since their keys and
// handles refer to the parsed document.
std::vector<SceneValue::Item> SceneValue::items() const {
  const SceneMembers members(simdjson::dom::object(SceneValueAccess::Unwrap(*this)));
  std::vector<Item> items;
  items.reserve(members.size());
  for (const auto& [key, value] : members)
    items.emplace_back(key, SceneValueAccess::Wrap(value));
  return items;
}

nlohmann::json SceneValue::ToJson() const {
  const simdjson::dom::element element = SceneValueAccess::Unwrap(*this);
  switch (element.type()) {
    case Type::ARRAY: {
      nlohmann::json list = nlohmann::json::array();
      for (SceneValue item : *this)
        list.push_back(item.ToJson());
      return list;
    }
    case Type::OBJECT: {
      nlohmann::json object = nlohmann::json::object();
      for (const Item& item : items())
        object[item.key()] = item.value().ToJson();
      return object;
    }
    case Type::INT64:
    case Type::UINT64:
      // Keeps Json's own split of number types: 5 is stored as unsigned, -5 as signed.
      return is_number_unsigned() ? nlohmann::json(get<std::uint64_t>())
                                  : nlohmann::json(get<std::int64_t>());
    case Type::DOUBLE:
      return nlohmann::json(double(element));
    case Type::STRING:
      return nlohmann::json(get<std::string>());
    case Type::BOOL:
      return nlohmann::json(bool(element));
    case Type::NULL_VALUE:
      break;
  }
  return nlohmann::json(nullptr);
}

SceneValue SceneValue::Iterator::operator*() const {
  return SceneValueAccess::Wrap(*SceneValueAccess::UnwrapIterator(*this));
}

SceneValue::Iterator& SceneValue::Iterator::operator++() {
  // The stored bytes cannot be advanced in place, so the position is copied out, moved on and
  // written back.
  auto it = SceneValueAccess::UnwrapIterator(*this);
  ++it;
  *this = SceneValueAccess::WrapIterator(it);
  return *this;
}

bool SceneValue::Iterator::operator==(const Iterator& other) const {
  return SceneValueAccess::UnwrapIterator(*this) == SceneValueAccess::UnwrapIterator(other);
}

}  // namespace tales
