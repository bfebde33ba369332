#pragma once
// What `tales validate` finds, and the scenes its checks look at. A check is a function over one
// parsed scene that adds lines to the report; validate_tool.cpp calls each check on each scene.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/scene_loader.h"

namespace tales {
class Component;
}

namespace tales::app {

// Problems fail the validation; warnings are shown and do not.
struct ValidationReport {
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
  int files = 0;  // checked

  void Problem(std::string line) { problems.push_back(std::move(line)); }
  void Warning(std::string line) { warnings.push_back(std::move(line)); }
};

// A scene file as it loaded: the objects that could be made, with their components' fields set.
struct ParsedScene {
  const SceneEntry& entry;
  const SceneDocument& document;
  // A book, bundle or package scene, opened from the main menu rather than part of the
  // application's own scenes.
  bool delivered = false;

  // "FILE: object 'Canvas/Title': Text": the start of a line about one component.
  std::string Place(const Component& component) const;
  // "FILE": the start of a line about the whole scene.
  std::string Place() const { return entry.file.string(); }

  // Every component of every object, parents before their children, in file order.
  void ForEachComponent(const std::function<void(const Component&)>& visit) const;
};

}  // namespace tales::app
