/*
 * Looks a method name up in the type of each component of an object, without calling the method
 * itself. CallProblem stops at the first component that takes the call, while ScenesOpenedBy
 * gathers from all of them.
 */
#include "engine/call_check.h"

#include "base/nearest_names.h"
#include "engine/game_object.h"
#include "engine/type_registry.h"

namespace tales {

std::string CallProblem(const GameObject& target, std::string_view method,
                        const std::optional<std::string>& argument) {
  std::vector<std::string> methods;
  std::vector<std::string> choices;
  bool found = false;
  for (const auto& component : target.components()) {
    for (const MethodInfo& info : component->type().methods)
      methods.push_back(info.name);
    const MethodInfo* info = component->type().FindMethod(method);
    if (info == nullptr) continue;
    found = true;
    // A method without a closed set takes any argument, and an argument not yet known can't be
    // checked.
    if (!info->choices || !argument) return "";
    std::vector<std::string> accepted = info->choices(*component);
    for (const std::string& choice : accepted)
      if (choice == *argument) return "";
    // A refusal isn't final: if one component accepts "a" and a later one "b", then "b" still
    // passes there.
    choices.insert(choices.end(), accepted.begin(), accepted.end());
  }
  if (!found)
    return "no component of '" + target.name + "' has " + std::string(method) +
           DidYouMean(method, methods);
  // The argument holds a value here, since a match without one has already returned.
  return std::string(method) + " on '" + target.name + "': unknown name '" + *argument + "'" +
         DidYouMean(*argument, choices);
}

std::vector<std::string> ScenesOpenedBy(const GameObject& target, std::string_view method,
                                        const std::string& argument) {
  std::vector<std::string> scenes;
  for (const auto& component : target.components())
    if (const MethodInfo* info = component->type().FindMethod(method); info && info->opensScene)
      if (std::string scene = info->opensScene(*component, argument); !scene.empty())
        scenes.push_back(std::move(scene));
  return scenes;
}

}  // namespace tales
