/*
 * Names the place of a component for report lines and walks all the components of a parsed scene,
 * depth first from each root.
 */
#include "app/validation.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/type_registry.h"

namespace tales::app {

// Climbs from the object to its root, putting each parent's name in front: "Title" becomes
// "Canvas/Title".
std::string ParsedScene::Place(const Component& component) const {
  std::string path = component.gameObject().name;
  for (const GameObject* o = component.gameObject().parent(); o != nullptr; o = o->parent())
    path = o->name + "/" + path;
  return entry.file.string() + ": object '" + path + "': " + component.type().name;
}

namespace {

// An object's own components come before those of its children, which gives the order that
// ForEachComponent promises.
void Visit(const GameObject& object, const std::function<void(const Component&)>& visit) {
  for (const auto& component : object.components())
    visit(*component);
  for (const GameObject* child : object.children())
    Visit(*child, visit);
}

}  // namespace

void ParsedScene::ForEachComponent(const std::function<void(const Component&)>& visit) const {
  for (const GameObject* root : document.roots)
    Visit(*root, visit);
}

}  // namespace tales::app
