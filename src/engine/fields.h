#pragma once
// How a field of a given C++ type is read from scene data, copied into a template's copy and
// described (its type's name, and a value shown as scene data writes it). Each supported type has a
// FieldCodec; platform headers add their own types. A codec reads a Json, and the common ones read
// a SceneValue (the scene file as parsed, in place) with the same code; the others read a Json
// made of it.

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "base/math.h"
#include "engine/assets.h"
#include "engine/name.h"
#include "engine/object_ref.h"
#include "engine/scene_value.h"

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

// What scene data is read from: a Json, or a value of the parsed scene file in place.
template <class J>
concept SceneData = std::same_as<J, Json> || std::same_as<J, SceneValue>;

// The numbers a field takes, both ends included.
struct NumberRange {
  double least = 0;
  double most = 0;

  // Throws DataError for a number outside, or a list or vector holding one ("[2]: ..."); a value
  // that holds no number is left to the field's own reading.
  template <SceneData J>
  void Check(const J& value) const;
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

template <class V, class J>
concept LoadsFrom = requires(V& v, const J& j, LoadContext& context) {
  FieldCodec<V>::Load(v, j, context);
};

namespace detail {
[[noreturn]] void ThrowExpected(const char* what, const Json& got);
[[noreturn]] void ThrowExpected(const char* what, const SceneValue& got);
std::string JsonKind(const Json& value);
inline std::string_view Text(const Json& j) {
  return j.get_ref<const std::string&>();
}
inline std::string_view Text(const SceneValue& j) {
  return j.text();
}
}  // namespace detail

// Loads a value with its codec, from a Json made of the scene value when the codec reads Json
// only.
template <class V, SceneData J>
void LoadValue(V& v, const J& j, LoadContext& context) {
  if constexpr (LoadsFrom<V, J>)
    FieldCodec<V>::Load(v, j, context);
  else
    FieldCodec<V>::Load(v, j.ToJson(), context);
}

template <>
struct FieldCodec<bool> {
  static std::string Name() { return "bool"; }
  template <SceneData J>
  static void Load(bool& v, const J& j, LoadContext&) {
    if (!j.is_boolean()) detail::ThrowExpected("true or false", j);
    v = j.template get<bool>();
  }
  static void Remap(bool&, const RefRemap&) {}
  static std::string Show(bool v) { return v ? "true" : "false"; }
};

template <std::integral V>
struct FieldCodec<V, std::enable_if_t<!std::is_same_v<V, bool>>> {
  static std::string Name() { return sizeof(V) == 8 ? "int64" : "int"; }
  template <SceneData J>
  static void Load(V& v, const J& j, LoadContext&) {
    if (!j.is_number_integer()) detail::ThrowExpected("a whole number", j);
    if (j.is_number_unsigned()) {
      auto u = j.template get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<V>::max()))
        throw DataError("number out of range");
      v = static_cast<V>(u);
      return;
    }
    auto s = j.template get<std::int64_t>();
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
  template <SceneData J>
  static void Load(V& v, const J& j, LoadContext&) {
    if (!j.is_number()) detail::ThrowExpected("a number", j);
    v = j.template get<V>();
  }
  static void Remap(V&, const RefRemap&) {}
  static std::string Show(V v) { return Json(v).dump(); }
};

template <>
struct FieldCodec<std::string> {
  static std::string Name() { return "text"; }
  template <SceneData J>
  static void Load(std::string& v, const J& j, LoadContext&) {
    if (!j.is_string()) detail::ThrowExpected("a text", j);
    v = detail::Text(j);
  }
  static void Remap(std::string&, const RefRemap&) {}
  static std::string Show(const std::string& v) { return Json(v).dump(); }
};

template <>
struct FieldCodec<tales::Name> {
  static std::string Name() { return "text"; }
  template <SceneData J>
  static void Load(tales::Name& v, const J& j, LoadContext&) {
    if (!j.is_string()) detail::ThrowExpected("a text", j);
    try {
      v = detail::Text(j);
    } catch (const std::length_error&) {
      // Names are kept for the program's life; a file naming millions of them is refused.
      throw DataError("more distinct names than the program keeps");
    }
  }
  static void Remap(tales::Name&, const RefRemap&) {}
  static std::string Show(tales::Name v) { return Json(v.str()).dump(); }
};

template <>
struct FieldCodec<std::optional<std::string>> {
  static std::string Name() { return "text or null"; }
  template <SceneData J>
  static void Load(std::optional<std::string>& v, const J& j, LoadContext&) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("a text or null", j);
    v = std::string(detail::Text(j));
  }
  static void Remap(std::optional<std::string>&, const RefRemap&) {}
  static std::string Show(const std::optional<std::string>& v) {
    return v ? Json(*v).dump() : "null";
  }
};

template <>
struct FieldCodec<Vec2> {
  static std::string Name() { return "vec2"; }
  template <SceneData J>
  static void Load(Vec2& v, const J& j, LoadContext&);
  static void Remap(Vec2&, const RefRemap&) {}
  static std::string Show(Vec2 v) { return Json::array({v.x, v.y}).dump(); }
};

template <>
struct FieldCodec<Vec3> {
  static std::string Name() { return "vec3"; }
  template <SceneData J>
  static void Load(Vec3& v, const J& j, LoadContext&);
  static void Remap(Vec3&, const RefRemap&) {}
  static std::string Show(Vec3 v) { return Json::array({v.x, v.y, v.z}).dump(); }
};

template <>
struct FieldCodec<Color> {
  static std::string Name() { return "color"; }
  template <SceneData J>
  static void Load(Color& v, const J& j, LoadContext&);
  static void Remap(Color&, const RefRemap&) {}
  static std::string Show(Color v);  // #rrggbbaa, without the quotes
};

template <>
struct FieldCodec<ObjectRef> {
  static std::string Name() { return "object"; }
  template <SceneData J>
  static void Load(ObjectRef& v, const J& j, LoadContext& context) {
    if (j.is_null()) {
      v = {};
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("an object path, an #id or null", j);
    v = context.ResolveObject(j.template get<std::string>());
  }
  static void Remap(ObjectRef& v, const RefRemap& remap) { v = remap.Map(v); }
  static std::string Show(const ObjectRef& v);
};

template <>
struct FieldCodec<SpriteRef> {
  static std::string Name() { return "sprite"; }
  template <SceneData J>
  static void Load(SpriteRef& v, const J& j, LoadContext& context) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("a sprite name or null", j);
    v = context.ResolveSprite(j.template get<std::string>());
  }
  static void Remap(SpriteRef&, const RefRemap&) {}
  static std::string Show(const SpriteRef& v) { return v ? Json(v->name).dump() : "null"; }
};

template <>
struct FieldCodec<SoundRef> {
  static std::string Name() { return "sound"; }
  template <SceneData J>
  static void Load(SoundRef& v, const J& j, LoadContext& context) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("a sound name or null", j);
    v = context.ResolveSound(j.template get<std::string>());
  }
  static void Remap(SoundRef&, const RefRemap&) {}
  static std::string Show(const SoundRef& v) { return v ? Json(v->name).dump() : "null"; }
};

template <>
struct FieldCodec<VideoRef> {
  static std::string Name() { return "video"; }
  template <SceneData J>
  static void Load(VideoRef& v, const J& j, LoadContext& context) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("a video name or null", j);
    v = context.ResolveVideo(j.template get<std::string>());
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
  template <SceneData J>
  static void Load(E& v, const J& j, LoadContext&) {
    for (const auto& [text, value] : EnumNames<E>::values) {
      if ((j.is_string() && detail::Text(j) == text) ||
          (j.is_number_integer() &&
           j.template get<std::int64_t>() == static_cast<std::int64_t>(value))) {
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
  template <SceneData J>
  static void Load(std::vector<V>& v, const J& j, LoadContext& context) {
    if (!j.is_array()) detail::ThrowExpected("a list", j);
    std::vector<V> loaded(j.size());
    std::size_t i = 0;
    for (const auto& item : j) {
      LoadPart(context, "[" + std::to_string(i) + "]",
               [&] { LoadValue(loaded[i], item, context); });
      ++i;
    }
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
  template <SceneData J>
  static void Load(std::map<std::string, V, std::less<>>& v, const J& j, LoadContext& context) {
    if (!j.is_object()) detail::ThrowExpected("an object of named values", j);
    std::map<std::string, V, std::less<>> loaded;
    for (const auto& item : j.items())
      LoadPart(context, "." + item.key(),
               [&] { LoadValue(loaded[item.key()], item.value(), context); });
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
