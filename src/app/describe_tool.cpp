/*
 * Prints the registered types as text or as one JSON document. RunDescribe settles the command
 * line first, then fills the global registry and hands its whole list to PrintText or PrintJson.
 * Both take defaults from DefaultOf and command summaries from FreshSummary, so the two forms
 * agree on them; a fact added to one printer has to be added to the other by hand.
 */
#include "app/describe_tool.h"

#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "app/arguments.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"

namespace tales::app {
namespace {

// A kind added to the enum without a case here prints as an empty name.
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
  // The first other type in list order that is a kind of this one and has a default for the field
  // answers for all of them. If the base and its kind A have none and B has 2, the result is 2,
  // even when a later kind has 3.
  for (const TypeInfo* kind : types)
    if (kind != &type && kind->IsA(type))
      if (const FieldInfo* same = kind->FindField(field.name); same && !same->defaultValue.empty())
        return same->defaultValue;
  return "(set by each kind)";
}

// What a fresh command of the type shows in the authoring tools, before anything is set.
std::optional<std::string> FreshSummary(const TypeInfo& type) {
  // Each call makes a new instance, destroyed on return; the summary leaves as a string of its
  // own, so nothing points into the command.
  if (type.kind != TypeKind::Command || !type.create) return std::nullopt;
  std::unique_ptr<Component> made = type.create();
  const auto* command = dynamic_cast<const Command*>(made.get());
  if (command == nullptr) return std::nullopt;
  return command->GetSummary();
}

void PrintText(const std::vector<const TypeInfo*>& types, std::ostream& out) {
  for (const TypeInfo* type : types) {
    out << KindName(type->kind) << ' ' << type->name;
    if (type->base != nullptr) out << " : " << type->base->name;
    out << '\n';
    out << "  help: " << type->help << '\n';
    for (const auto& [key, value] : type->notes)
      out << "  " << key << ": " << value << '\n';
    if (auto summary = FreshSummary(*type)) out << "  summary: " << *summary << '\n';
    if (type->hiddenFromComponentMenu) out << "  hidden from the component menu\n";
    for (const FieldInfo& field : type->fields) {
      // The conditionals need their parentheses, since << binds tighter than ?:.
      out << "  field " << field.name << ' ' << field.type << " = "
          << DefaultOf(*type, field, types) << (field.hidden ? " (hidden)" : "")
          << (field.range ? " (" + field.range->Show() + ")" : "") << '\n';
      if (!field.tooltip.empty()) out << "    tooltip: " << field.tooltip << '\n';
    }
    for (const MethodInfo& method : type->methods)
      out << "  method " << method.name << method.signature << '\n';
  }
}

void PrintJson(const std::vector<const TypeInfo*>& types, std::ostream& out) {
  nlohmann::json list = nlohmann::json::array();
  for (const TypeInfo* type : types) {
    nlohmann::json entry = {{"name", type->name},
                            {"kind", KindName(type->kind)},
                            {"help", type->help},
                            {"hiddenFromComponentMenu", type->hiddenFromComponentMenu}};
    // The keys base, summary and a field's range are left out when there is nothing to show, so a
    // reader has to test for them. The other keys are there for every type, with notes as {} and
    // fields and methods as [] when empty.
    if (type->base != nullptr) entry["base"] = type->base->name;
    nlohmann::json notes = nlohmann::json::object();
    for (const auto& [key, value] : type->notes)
      notes[key] = value;
    entry["notes"] = notes;
    if (auto summary = FreshSummary(*type)) entry["summary"] = *summary;
    nlohmann::json fields = nlohmann::json::array();
    for (const FieldInfo& field : type->fields) {
      fields.push_back({{"name", field.name},
                        {"type", field.type},
                        {"default", DefaultOf(*type, field, types)},
                        {"tooltip", field.tooltip},
                        {"hidden", field.hidden}});
      // back() is the field object just pushed; its range is an array with the least value first.
      if (field.range) fields.back()["range"] = {field.range->least, field.range->most};
    }
    entry["fields"] = fields;
    nlohmann::json methods = nlohmann::json::array();
    for (const MethodInfo& method : type->methods)
      methods.push_back({{"name", method.name}, {"signature", method.signature}});
    entry["methods"] = methods;
    list.push_back(entry);
  }
  out << nlohmann::json{{"types", list}}.dump(2) << '\n';
}

}  // namespace

int RunDescribe(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  bool json = false;
  // A usage error returns 2 before any type is registered or anything is written to out.
  try {
    Arguments args(words, {}, {"json"});
    if (!args.positional().empty()) throw UsageError("usage: tales describe [--json]");
    json = args.Has("json");
  } catch (const UsageError& e) {
    err << "tales describe: " << e.what() << '\n';
    return 2;
  }
  RegisterAllTypes();
  const std::vector<const TypeInfo*> types = TypeRegistry::Global().All();
  if (json)
    PrintJson(types, out);
  else
    PrintText(types, out);
  return 0;
}

}  // namespace tales::app
