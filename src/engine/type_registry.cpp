/*
 * Looks up registered types and their fields and methods by name, and turns the optional text
 * argument of a call by name into a typed value. The registry owns each type description, and the
 * lookups hand out plain pointers into it, with null for an unknown name. The parsers return no
 * value for missing or unreadable text, which lets the method wrappers substitute a default.
 */
#include "engine/type_registry.h"

#include <algorithm>
#include <charconv>

namespace tales {

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Compares addresses, not names, so a type counts as its own kind and each registered type needs
  // one lasting TypeInfo.
  for (const TypeInfo* t = this; t != nullptr; t = t->base)
    if (t == &other) return true;
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const auto& field : fields)
    if (field.name == fieldName) return &field;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  // Later entries are the type's own and win over the inherited ones.
  for (auto it = methods.rbegin(); it != methods.rend(); ++it)
    if (it->name == methodName) return &*it;
  return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  // Built on first use, so registration works even from another static's initialiser.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> all;
  for (const auto& [name, info] : types_)
    all.push_back(info.get());
  return all;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  // The key is read before the move empties `info`. The map holds pointers, so a TypeInfo keeps
  // its address as more types are added.
  auto& slot = types_[info->name];
  slot = std::move(info);
  return *slot;
}

namespace detail {

template <>
std::optional<std::string> ParseArgument<std::string>(const std::optional<std::string>& argument) {
  return argument;
}

template <>
std::optional<bool> ParseArgument<bool>(const std::optional<std::string>& argument) {
  if (!argument) return std::nullopt;
  // Spelling is exact: "True" or "yes" yields no value.
  if (*argument == "true" || *argument == "1") return true;
  if (*argument == "false" || *argument == "0") return false;
  return std::nullopt;
}

template <class V>
std::optional<V> ParseNumber(const std::optional<std::string>& argument) {
  if (!argument) return std::nullopt;
  V value{};
  const char* end = argument->data() + argument->size();
  auto [ptr, error] = std::from_chars(argument->data(), end, value);
  // The number must fill the whole text: "12" gives 12, while "12px", " 12" and an empty text give
  // nothing.
  if (error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

template <>
std::optional<int> ParseArgument<int>(const std::optional<std::string>& argument) {
  return ParseNumber<int>(argument);
}

template <>
std::optional<float> ParseArgument<float>(const std::optional<std::string>& argument) {
  return ParseNumber<float>(argument);
}

// The text form of a position: [x, y] or [x, y, z], as scene data writes it.
template <>
std::optional<Vec3> ParseArgument<Vec3>(const std::optional<std::string>& argument) {
  if (!argument) return std::nullopt;
  // With exceptions turned off, malformed text gives a discarded value, which fails the array test
  // below.
  const Json parsed = Json::parse(*argument, nullptr, false);
  if (!parsed.is_array() || parsed.size() < 2 || parsed.size() > 3) return std::nullopt;
  // The third number stays 0 when only two are given: "[3, 4]" becomes (3, 4, 0).
  float n[3] = {0, 0, 0};
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    if (!parsed[i].is_number()) return std::nullopt;
    n[i] = parsed[i].get<float>();
  }
  return Vec3{n[0], n[1], n[2]};
}

}  // namespace detail
}  // namespace tales
