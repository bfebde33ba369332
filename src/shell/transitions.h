#pragma once
// Moves between scenes by name, bound to buttons, animations or flowcharts in the scenes. Each
// load replaces every open scene except the objects kept across loads.

#include <string>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

// Goes to the main menu whatever its sceneName says.
class loadintro : public Component {
 public:
  std::string sceneName;

  static void Describe(TypeBuilder<loadintro>& type);
  void BeginTransition();
};

// Also keeps the screen from dimming or sleeping from its creation on.
class NS : public Component {
 public:
  std::string sceneName;

  static void Describe(TypeBuilder<NS>& type);
  void OnCreate() override;
  void BeginTransition();
};

class PuzzleIntro : public Component {
 public:
  std::string sceneName;

  static void Describe(TypeBuilder<PuzzleIntro>& type);
  void BeginTransition();
};

// Despite its name, a load at once like the others.
class LoadSceneAsync : public Component {
 public:
  std::string sceneName;

  static void Describe(TypeBuilder<LoadSceneAsync>& type);
  void BeginTransition();
};

class Quit : public Component {
 public:
  static void Describe(TypeBuilder<Quit>& type);
  void quit_btn();
};

}  // namespace tales
