#include "app/describe_tool.h"

#include <iostream>

#include "app/all_types.h"
#include "app/arguments.h"
#include "engine/type_registry.h"

namespace tales::app {
namespace {

const char* KindName(TypeKind kind) {
  switch (kind) {
    case TypeKind::Component:
      return "component";
    case TypeKind::Command:
      return "command";
    case TypeKind::Record:
      return "record";
  }
  return "";
}

// A type that cannot be made on its own (a base of others) shows the default its kinds share.
std::string DefaultOf(const TypeInfo& type, const FieldInfo& field,
                      const std::vector<const TypeInfo*>& types) {
  if (!field.defaultValue.empty()) return field.defaultValue;
  for (const TypeInfo* kind : types)
    if (kind != &type && kind->IsA(type))
      if (const FieldInfo* same = kind->FindField(field.name); same && !same->defaultValue.empty())
        return same->defaultValue;
  return "(set by each kind)";
}

}  // namespace

int RunDescribe(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  try {
    Arguments args(words, {}, {});
    if (!args.positional().empty()) throw UsageError("usage: tales describe");
  } catch (const UsageError& e) {
    err << "tales describe: " << e.what() << '\n';
    return 2;
  }
  RegisterAllTypes();
  const std::vector<const TypeInfo*> types = TypeRegistry::Global().All();
  for (const TypeInfo* type : types) {
    out << KindName(type->kind) << ' ' << type->name;
    if (type->base != nullptr) out << " : " << type->base->name;
    out << '\n';
    out << "  help: " << type->help << '\n';
    for (const auto& [key, value] : type->notes)
      out << "  " << key << ": " << value << '\n';
    for (const FieldInfo& field : type->fields)
      out << "  field " << field.name << ' ' << field.type << " = "
          << DefaultOf(*type, field, types) << '\n';
    for (const MethodInfo& method : type->methods)
      out << "  method " << method.name << method.signature << '\n';
  }
  return 0;
}

}  // namespace tales::app
