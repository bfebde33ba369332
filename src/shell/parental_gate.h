#pragma once
// A small task that an adult does at once and a small child cannot, asked before anything leaves
// the application (a page in the browser, a picture shared): three digits written as words in
// the current language, to be tapped in that order on a keypad. A wrong tap starts over with a
// new task; the close button gives up. The gate draws its own window over the open scene.

#include <array>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "localisation/language.h"
#include "ui/widgets.h"

namespace tales {

class Engine;
class Random;

class ParentalGate : public Component {
 public:
  // Runs `pass` once an adult has solved the task, or at once when the setting "parentalGate" is
  // off. While a code-drawn window is open already, nothing happens.
  static void Guard(Engine& engine, std::function<void()> pass);

  // The digits to tap, in order.
  using Task = std::array<int, 3>;
  const Task& task() const { return task_; }

  std::string DumpState() const override;
  static void Describe(TypeBuilder<ParentalGate>& type);

 private:
  // The task shown last by any gate of the engine, so that the next one differs.
  struct Shared {
    Task lastTask{};
  };
  Task& LastTask() const;

  void Build(Language language, std::function<void()> pass);
  void Press(int digit);
  void SetTask(Task task);

  Language language_ = Language::Russian;
  std::function<void()> pass_;
  Task task_{};
  int tapped_ = 0;  // how many digits of the task are right so far
  ComponentRef<Text> words_;
  ComponentRef<Text> hint_;
  std::array<ComponentRef<Image>, 3> marks_;  // filled as the digits are tapped
};

// Digits 1 to 9, three different ones, never the same task as `previous`; from the engine's
// random source.
ParentalGate::Task DrawGateTask(Random& random, const ParentalGate::Task& previous);

}  // namespace tales
