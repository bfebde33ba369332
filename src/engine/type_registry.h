#pragma once
// The registry of component, command and record types: each type's factory, its field table
// (to load scene data and copy templates) and its methods callable by name.

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/game_object.h"

namespace tales {

enum class TypeKind { Component, Command, Record };

struct FieldInfo {
  std::string name;
  std::string type;
  // The object pointer is a Component* for components and commands, the record itself otherwise.
  // Both read the same way; `read` takes the scene file's own value.
  std::function<void(void* object, const Json& value, LoadContext& context)> load;
  std::function<void(void* object, const SceneValue& value, LoadContext& context)> read;
  std::function<void(void* destination, const void* source)> copy;
  std::function<void(void* object, const RefRemap& remap)> remap;
  std::function<std::string(const void* object)> show;  // the value, for describe
  std::string defaultValue;  // shown on a fresh object; empty for a type that cannot be made
  std::string tooltip;       // what the authoring tools show beside the field
  bool hidden = false;       // kept in scene data but not offered to authors
  std::optional<NumberRange> range;  // the numbers the field takes, when it has a range

  void Load(void* object, const Json& value, LoadContext& context) const {
    load(object, value, context);
  }
  void Load(void* object, const SceneValue& value, LoadContext& context) const {
    read(object, value, context);
  }
};

struct MethodInfo {
  std::string name;
  std::string signature;  // "()" or "(text)" and so on, for describe
  std::function<void(Component& target, const std::optional<std::string>& argument)> call;
  // The arguments a call accepts on this component, when it takes a name of a closed set
  // (a block of a flowchart); none accepts any.
  std::function<std::vector<std::string>(const Component& target)> choices;
  // The scene a call with this argument opens, or "" when it opens none.
  std::function<std::string(const Component& target, const std::string& argument)> opensScene;
};

struct TypeInfo {
  std::string name;
  TypeKind kind = TypeKind::Component;
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;  // inherited ones first
  std::vector<MethodInfo> methods;
  std::string help;                                        // one line for authors
  std::vector<std::pair<std::string, std::string>> notes;  // extra facts shown by describe
  // For a command: the scene it opens when it runs, or "".
  std::function<std::string(const Component& command)> opensScene;
  bool hiddenFromComponentMenu = false;  // added by the tools that need it, not by authors
  bool updates = false;                  // overrides OnUpdate
  bool fixedUpdates = false;             // overrides OnFixedUpdate

  bool IsA(const TypeInfo& other) const;
  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
};

namespace detail {
template <class T>
const TypeInfo*& TypeSlot() {
  static const TypeInfo* slot = nullptr;
  return slot;
}
template <class V>
std::optional<V> ParseArgument(const std::optional<std::string>& argument);
// Registers the record types a field holds, so that describe lists them.
template <class V>
void RegisterRecordsOf();
}  // namespace detail

// The type info of a C++ type, which must be registered.
template <class T>
const TypeInfo& TypeOf() {
  const TypeInfo* info = detail::TypeSlot<T>();
  assert(info != nullptr && "TypeOf a type that is not registered");
  return *info;
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Takes over the fields and methods of a registered base type.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = TypeOf<B>();
    info_.base = &base;
    info_.fields.insert(info_.fields.begin(), base.fields.begin(), base.fields.end());
    info_.methods.insert(info_.methods.begin(), base.methods.begin(), base.methods.end());
    return *this;
  }

  template <class V, class Owner>
  TypeBuilder& Field(std::string name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
    FieldInfo field;
    field.name = std::move(name);
    field.type = FieldCodec<V>::Name();
    auto load = [member](void* object, const auto& value, LoadContext& context) {
      LoadValue(Self(object).*member, value, context);
    };
    field.load = load;
    field.read = load;
    field.copy = [member](void* destination, const void* source) {
      Self(destination).*member = Self(const_cast<void*>(source)).*member;
    };
    field.remap = [member](void* object, const RefRemap& remap) {
      FieldCodec<V>::Remap(Self(object).*member, remap);
    };
    field.show = [member](const void* object) {
      return FieldCodec<V>::Show(Self(const_cast<void*>(object)).*member);
    };
    info_.fields.push_back(std::move(field));
    detail::RegisterRecordsOf<V>();
    return *this;
  }

  // A field whose loaded value `check` vets, throwing DataError for one the type cannot use; the
  // field keeps its value then. A check may take the load context as a second argument.
  template <class V, class Owner, class Check>
  TypeBuilder& Field(std::string name, V Owner::*member, Check check) {
    Field(std::move(name), member);
    FieldInfo& field = info_.fields.back();
    auto load = [member, check](void* object, const auto& value, LoadContext& context) {
      V loaded = Self(object).*member;
      LoadValue(loaded, value, context);
      if constexpr (std::is_invocable_v<Check, const V&, LoadContext&>)
        check(loaded, context);
      else
        check(loaded);
      Self(object).*member = std::move(loaded);
    };
    field.load = load;
    field.read = load;
    return *this;
  }

  // The field described last shows this text to authors.
  TypeBuilder& Tooltip(std::string text) {
    assert(!info_.fields.empty());
    info_.fields.back().tooltip = std::move(text);
    return *this;
  }

  // The field described last takes numbers from `least` to `most` only (each one, for a list or
  // a vector): a game never sees a count, index or time it cannot handle. A number outside is
  // refused as the scene loads, and the field keeps its value.
  TypeBuilder& Range(double least, double most) {
    assert(!info_.fields.empty() && least <= most);
    FieldInfo& field = info_.fields.back();
    const NumberRange range{least, most};
    field.range = range;
    field.load = [load = std::move(field.load), range](void* object, const Json& value,
                                                       LoadContext& context) {
      range.Check(value);
      load(object, value, context);
    };
    field.read = [read = std::move(field.read), range](void* object, const SceneValue& value,
                                                       LoadContext& context) {
      range.Check(value);
      read(object, value, context);
    };
    return *this;
  }

  // The field described last is read from scene data but not offered to authors.
  TypeBuilder& Hidden() {
    assert(!info_.fields.empty());
    info_.fields.back().hidden = true;
    return *this;
  }

  // Authors do not add the type from the component menu; its own tools place it.
  TypeBuilder& HideInComponentMenu() {
    info_.hiddenFromComponentMenu = true;
    return *this;
  }

  template <class Owner>
  TypeBuilder& Method(std::string name, void (Owner::*method)()) {
    AddMethod(std::move(name), "()", [method](Component& c, const std::optional<std::string>&) {
      (static_cast<T&>(c).*method)();
    });
    return *this;
  }

  // One argument of text, whole number, float or flag; a missing or unreadable argument
  // passes the type's default, as message sending does.
  template <class Owner, class Arg>
  TypeBuilder& Method(std::string name, void (Owner::*method)(Arg)) {
    using V = std::remove_cvref_t<Arg>;
    AddMethod(std::move(name), "(" + FieldCodec<V>::Name() + ")",
              [method](Component& c, const std::optional<std::string>& argument) {
                (static_cast<T&>(c).*method)(detail::ParseArgument<V>(argument).value_or(V{}));
              });
    return *this;
  }

  // A routine that can be started by name (message sending, button actions, delayed calls).
  template <class Owner>
  TypeBuilder& Method(std::string name, Routine (Owner::*routine)()) {
    AddMethod(std::move(name), "() routine",
              [routine](Component& c, const std::optional<std::string>&) {
                auto& self = static_cast<T&>(c);
                self.StartRoutine((self.*routine)());
              });
    return *this;
  }

  // What the type is for, in one line an author understands.
  TypeBuilder& Help(std::string text) {
    info_.help = std::move(text);
    return *this;
  }

  // The method described last accepts only these arguments on a component of this type.
  TypeBuilder& Choices(std::vector<std::string> (*choices)(const T& target)) {
    assert(!info_.methods.empty());
    info_.methods.back().choices = [choices](const Component& c) {
      return choices(static_cast<const T&>(c));
    };
    return *this;
  }

  // The method described last opens the scene that `scene` names for the target and argument.
  TypeBuilder& Opens(std::string (*scene)(const T& target, const std::string& argument)) {
    assert(!info_.methods.empty());
    info_.methods.back().opensScene = [scene](const Component& c, const std::string& argument) {
      return scene(static_cast<const T&>(c), argument);
    };
    return *this;
  }

  // A command of this type opens the scene that `scene` names when it runs.
  TypeBuilder& RunOpens(std::string (*scene)(const T& command)) {
    info_.opensScene = [scene](const Component& c) { return scene(static_cast<const T&>(c)); };
    return *this;
  }

  TypeBuilder& Note(std::string key, std::string value) {
    info_.notes.emplace_back(std::move(key), std::move(value));
    return *this;
  }

 private:
  void AddMethod(std::string name, std::string signature, decltype(MethodInfo::call) call) {
    MethodInfo method;
    method.name = std::move(name);
    method.signature = std::move(signature);
    method.call = std::move(call);
    info_.methods.push_back(std::move(method));
  }
  static T& Self(void* object) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T&>(*static_cast<Component*>(object));
    else
      return *static_cast<T*>(object);
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Global();

  // Registers T under `name` and lets T describe its fields and methods through a static
  // `Describe(TypeBuilder<T>&)`. Registering a name twice keeps the first.
  template <class T>
  const TypeInfo& Register(std::string name, TypeKind kind = TypeKind::Component) {
    if (const TypeInfo* known = Find(name)) return *known;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->kind = kind;
    if constexpr (std::is_base_of_v<Component, T>) {
      if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::make_unique<T>(); };
      info->updates = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
      info->fixedUpdates = !std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>;
    }
    detail::TypeSlot<T>() = info.get();
    TypeBuilder<T> builder(*info);
    if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      if constexpr (std::is_base_of_v<Component, T>) {
        auto fresh = std::make_unique<T>();
        const Component* object = fresh.get();
        for (FieldInfo& field : info->fields)
          field.defaultValue = field.show(object);
      } else {
        const T fresh{};
        for (FieldInfo& field : info->fields)
          field.defaultValue = field.show(&fresh);
      }
    }
    return Add(std::move(info));
  }

  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;  // sorted by name

 private:
  const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

// Plain records inside components (kTypeName and a static Describe) load field by field.
template <RecordType V>
struct FieldCodec<V> {
  static std::string Name() { return std::string(V::kTypeName); }
  static const TypeInfo& Info() {
    static const TypeInfo& info =
        TypeRegistry::Global().Register<V>(std::string(V::kTypeName), TypeKind::Record);
    return info;
  }
  template <SceneData J>
  static void Load(V& v, const J& j, LoadContext& context) {
    if (!j.is_object()) detail::ThrowExpected("an object", j);
    const TypeInfo& info = Info();
    V loaded{};
    for (const auto& item : j.items()) {
      LoadPart(context, "." + item.key(), [&] {
        const FieldInfo* field = info.FindField(item.key());
        if (field == nullptr) throw DataError("unknown field of " + info.name);
        field->Load(&loaded, item.value(), context);
      });
    }
    v = std::move(loaded);
  }
  static std::string Show(const V& v) {
    std::string text = "{";
    for (const FieldInfo& field : Info().fields)
      text += (text.size() > 1 ? ", " : "") + Json(field.name).dump() + ": " + field.show(&v);
    return text + "}";
  }
  static void Remap(V& v, const RefRemap& remap) {
    for (const FieldInfo& field : Info().fields)
      field.remap(&v, remap);
  }
};

template <class T>
struct FieldCodec<ComponentRef<T>> {
  static std::string Name() { return "ref<" + TypeOf<T>().name + ">"; }
  template <SceneData J>
  static void Load(ComponentRef<T>& v, const J& j, LoadContext& context) {
    ObjectRef object;
    FieldCodec<ObjectRef>::Load(object, j, context);
    if (!object.empty() && object.get()->template GetComponent<T>() == nullptr)
      throw DataError("object '" + object.get()->name + "' has no " + TypeOf<T>().name);
    v = ComponentRef<T>(object);
  }
  static void Remap(ComponentRef<T>& v, const RefRemap& remap) {
    v.object() = remap.Map(v.object());
  }
  static std::string Show(const ComponentRef<T>& v) {
    return FieldCodec<ObjectRef>::Show(v.object());
  }
};

namespace detail {
template <class V>
struct RecordsOf {
  static void Register() {
    if constexpr (RecordType<V>) FieldCodec<V>::Info();
  }
};
template <class V>
struct RecordsOf<std::vector<V>> {
  static void Register() { RecordsOf<V>::Register(); }
};
template <class V>
struct RecordsOf<std::map<std::string, V, std::less<>>> {
  static void Register() { RecordsOf<V>::Register(); }
};
template <class V>
void RegisterRecordsOf() {
  RecordsOf<V>::Register();
}
}  // namespace detail

template <class T>
T& GameObject::AddComponent() {
  return static_cast<T&>(Attach(std::make_unique<T>(), TypeOf<T>()));
}

}  // namespace tales
