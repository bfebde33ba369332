#pragma once
// How a field of a given C++ type is read from scene data, copied into a template's copy and
// described (its type's name, and a value shown as scene data writes it). Each supported type has a
// FieldCodec; platform headers add their own types.

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "base/math.h"
#include "engine/assets.h"
#include "engine/object_ref.h"

namespace tales {

using Json = nlohmann::json;

// What a field needs from the scene being loaded: references by id or path, and assets.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual ObjectRef ResolveObject(const std::string& reference) = 0;
  virtual SpriteRef ResolveSprite(const std::string& name) = 0;
  virtual SoundRef ResolveSound(const std::string& name) = 0;
  virtual VideoRef ResolveVideo(const std::string& name) = 0;
  // The engine the scene loads into, for checks against its settings; none outside a scene.
  virtual const Engine* engine() const { return nullptr; }

  // Set by a loader that reports every problem: lists, maps and records then go on past a bad
  // entry and keep its problem here. None stops at the first.
  std::vector<DataError>* problems = nullptr;
};

// Loads one part of a value (a list entry, a named value, a record field) found at `place`.
// A failure is kept when the context collects problems, and thrown from the place otherwise.
template <class Load>
void LoadPart(LoadContext& context, std::string_view place, Load&& load) {
  if (context.problems == nullptr) {
    try {
      load();
    } catch (const DataError& e) {
      throw e.Within(place);
    }
    return;
  }
  std::vector<DataError> inner;
  std::vector<DataError>* outer = std::exchange(context.problems, &inner);
  try {
    load();
  } catch (const DataError& e) {
    inner.push_back(e);
  } catch (...) {
    context.problems = outer;
    throw;
  }
  context.problems = outer;
  for (const DataError& e : inner)
    outer->push_back(e.Within(place));
}

// The numbers a field takes, both ends included.
struct NumberRange {
  double least = 0;
  double most = 0;

  // Throws DataError for a number outside, or a list or vector holding one ("[2]: ..."); a value
  // that holds no number is left to the field's own reading.
  void Check(const Json& value) const;
  std::string Show() const;  // "0 to 9"
};

// Maps references into a template to the matching objects of its copy.
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual ObjectRef Map(ObjectRef original) const = 0;
};

template <class V, class Enable = void>
struct FieldCodec;

// Enums list their names; scene data may give a name or the number.
template <class E>
struct EnumNames;  // static constexpr std::pair<const char*, E> values[] = {...};

template <class V>
concept RecordType = requires {
  V::kTypeName;
};

namespace detail {
[[noreturn]] void ThrowExpected(const char* what, const Json& got);
std::string JsonKind(const Json& value);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static std::string Name() { return "bool"; }
  static void Load(bool& v, const Json& j, LoadContext&) {
    if (!j.is_boolean()) detail::ThrowExpected("true or false", j);
    v = j.get<bool>();
  }
  static void Remap(bool&, const RefRemap&) {}
  static std::string Show(bool v) { return v ? "true" : "false"; }
};

template <std::integral V>
struct FieldCodec<V, std::enable_if_t<!std::is_same_v<V, bool>>> {
  static std::string Name() { return sizeof(V) == 8 ? "int64" : "int"; }
  static void Load(V& v, const Json& j, LoadContext&) {
    if (!j.is_number_integer()) detail::ThrowExpected("a whole number", j);
    if (j.is_number_unsigned()) {
      auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<V>::max()))
        throw DataError("number out of range");
      v = static_cast<V>(u);
      return;
    }
    auto s = j.get<std::int64_t>();
    if (s < static_cast<std::int64_t>(std::numeric_limits<V>::min()) ||
        (s > 0 &&
         static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(std::numeric_limits<V>::max())))
      throw DataError("number out of range");
    v = static_cast<V>(s);
  }
  static void Remap(V&, const RefRemap&) {}
  static std::string Show(V v) { return std::to_string(v); }
};

template <std::floating_point V>
struct FieldCodec<V> {
  static std::string Name() { return "float"; }
  static void Load(V& v, const Json& j, LoadContext&) {
    if (!j.is_number()) detail::ThrowExpected("a number", j);
    v = j.get<V>();
  }
  static void Remap(V&, const RefRemap&) {}
  static std::string Show(V v) { return Json(v).dump(); }
};

template <>
struct FieldCodec<std::string> {
  static std::string Name() { return "text"; }
  static void Load(std::string& v, const Json& j, LoadContext&) {
    if (!j.is_string()) detail::ThrowExpected("a text", j);
    v = j.get<std::string>();
  }
  static void Remap(std::string&, const RefRemap&) {}
  static std::string Show(const std::string& v) { return Json(v).dump(); }
};

template <>
struct FieldCodec<std::optional<std::string>> {
  static std::string Name() { return "text or null"; }
  static void Load(std::optional<std::string>& v, const Json& j, LoadContext&) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("a text or null", j);
    v = j.get<std::string>();
  }
  static void Remap(std::optional<std::string>&, const RefRemap&) {}
  static std::string Show(const std::optional<std::string>& v) {
    return v ? Json(*v).dump() : "null";
  }
};

template <>
struct FieldCodec<Vec2> {
  static std::string Name() { return "vec2"; }
  static void Load(Vec2& v, const Json& j, LoadContext&);
  static void Remap(Vec2&, const RefRemap&) {}
  static std::string Show(Vec2 v) { return Json::array({v.x, v.y}).dump(); }
};

template <>
struct FieldCodec<Vec3> {
  static std::string Name() { return "vec3"; }
  static void Load(Vec3& v, const Json& j, LoadContext&);
  static void Remap(Vec3&, const RefRemap&) {}
  static std::string Show(Vec3 v) { return Json::array({v.x, v.y, v.z}).dump(); }
};

template <>
struct FieldCodec<Color> {
  static std::string Name() { return "color"; }
  static void Load(Color& v, const Json& j, LoadContext&);
  static void Remap(Color&, const RefRemap&) {}
  static std::string Show(Color v);  // #rrggbbaa, without the quotes
};

template <>
struct FieldCodec<ObjectRef> {
  static std::string Name() { return "object"; }
  static void Load(ObjectRef& v, const Json& j, LoadContext& context) {
    if (j.is_null()) {
      v = {};
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("an object path, an #id or null", j);
    v = context.ResolveObject(j.get<std::string>());
  }
  static void Remap(ObjectRef& v, const RefRemap& remap) { v = remap.Map(v); }
  static std::string Show(const ObjectRef& v);
};

template <>
struct FieldCodec<SpriteRef> {
  static std::string Name() { return "sprite"; }
  static void Load(SpriteRef& v, const Json& j, LoadContext& context) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("a sprite name or null", j);
    v = context.ResolveSprite(j.get<std::string>());
  }
  static void Remap(SpriteRef&, const RefRemap&) {}
  static std::string Show(const SpriteRef& v) { return v ? Json(v->name).dump() : "null"; }
};

template <>
struct FieldCodec<SoundRef> {
  static std::string Name() { return "sound"; }
  static void Load(SoundRef& v, const Json& j, LoadContext& context) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("a sound name or null", j);
    v = context.ResolveSound(j.get<std::string>());
  }
  static void Remap(SoundRef&, const RefRemap&) {}
  static std::string Show(const SoundRef& v) { return v ? Json(v->name).dump() : "null"; }
};

template <>
struct FieldCodec<VideoRef> {
  static std::string Name() { return "video"; }
  static void Load(VideoRef& v, const Json& j, LoadContext& context) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("a video name or null", j);
    v = context.ResolveVideo(j.get<std::string>());
  }
  static std::string Show(const VideoRef& v) { return v ? Json(v->name).dump() : "null"; }
  static void Remap(VideoRef&, const RefRemap&) {}
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  static std::string Name() {
    std::string name = "one of";
    for (const auto& [text, value] : EnumNames<E>::values)
      name += std::string(" ") + text;
    return name;
  }
  static void Load(E& v, const Json& j, LoadContext&) {
    for (const auto& [text, value] : EnumNames<E>::values) {
      if ((j.is_string() && j.get<std::string>() == text) ||
          (j.is_number_integer() && j.get<std::int64_t>() == static_cast<std::int64_t>(value))) {
        v = value;
        return;
      }
    }
    detail::ThrowExpected(Name().c_str(), j);
  }
  static void Remap(E&, const RefRemap&) {}
  static std::string Show(E v) {
    for (const auto& [text, value] : EnumNames<E>::values)
      if (value == v) return text;
    return std::to_string(static_cast<std::int64_t>(v));
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string Name() { return "list<" + FieldCodec<V>::Name() + ">"; }
  static void Load(std::vector<V>& v, const Json& j, LoadContext& context) {
    if (!j.is_array()) detail::ThrowExpected("a list", j);
    std::vector<V> loaded(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
      LoadPart(context, "[" + std::to_string(i) + "]",
               [&] { FieldCodec<V>::Load(loaded[i], j[i], context); });
    v = std::move(loaded);
  }
  static void Remap(std::vector<V>& v, const RefRemap& remap) {
    for (auto& item : v)
      FieldCodec<V>::Remap(item, remap);
  }
  static std::string Show(const std::vector<V>& v) {
    std::string text = "[";
    for (const V& item : v)
      text += (text.size() > 1 ? ", " : "") + FieldCodec<V>::Show(item);
    return text + "]";
  }
};

// An object of named values, such as {"name": "Kolobok"}.
template <class V>
struct FieldCodec<std::map<std::string, V, std::less<>>> {
  static std::string Name() { return "map<" + FieldCodec<V>::Name() + ">"; }
  static void Load(std::map<std::string, V, std::less<>>& v, const Json& j, LoadContext& context) {
    if (!j.is_object()) detail::ThrowExpected("an object of named values", j);
    std::map<std::string, V, std::less<>> loaded;
    for (const auto& item : j.items())
      LoadPart(context, "." + item.key(),
               [&] { FieldCodec<V>::Load(loaded[item.key()], item.value(), context); });
    v = std::move(loaded);
  }
  static void Remap(std::map<std::string, V, std::less<>>& v, const RefRemap& remap) {
    for (auto& [key, value] : v)
      FieldCodec<V>::Remap(value, remap);
  }
  static std::string Show(const std::map<std::string, V, std::less<>>& v) {
    std::string text = "{";
    for (const auto& [key, value] : v)
      text += (text.size() > 1 ? ", " : "") + Json(key).dump() + ": " + FieldCodec<V>::Show(value);
    return text + "}";
  }
};

}  // namespace tales
