// Commands that act on other objects: show or hide, write a label, send a message.

#include <optional>

#include "engine/call_check.h"
#include "engine/game_object.h"
#include "flowchart/flowchart.h"
#include "flowchart/internal.h"
#include "ui/widgets.h"

namespace tales::flowchart {
namespace {

// Each command here resolves its target anew when it runs, acts only if the target is found, and
// then calls Continue(), so a missing target does not hold up the block. The summary and
// validation methods make the same lookups without acting, which lets authoring tools report a bad
// target before a run. CallMethodCommand can also put off its action through Invoke; its target
// and argument are then resolved when the message goes out, not when the block reaches the
// command.
constexpr Color kObjectColor{0.95f, 0.85f, 0.65f, 1};
const char* const kNoTarget = "Error: No target object selected";

class SetActiveCommand : public Command {
 public:
  ObjectRef target;
  bool active = true;

  static void Describe(TypeBuilder<SetActiveCommand>& type) {
    DescribeCommand(type, {"Scripting", "Set Active", "Shows or hides an object."})
        .Field("target", &SetActiveCommand::target)
        .Field("active", &SetActiveCommand::active);
  }

  void OnEnter() override {
    if (GameObject* object = target.get()) object->SetActive(active);
    Continue();
  }
  std::string GetSummary() const override {
    GameObject* object = target.get();
    if (object == nullptr) return kNoTarget;
    // The parentheses are needed because + binds before ?:, which would make the joined string the
    // condition. An object named Door gives "Door: show" or "Door: hide".
    return object->name + (active ? ": show" : ": hide");
  }
  Color GetButtonColor() const override { return kObjectColor; }

 protected:
  void ValidateCommand(std::vector<std::string>& problems) const override {
    if (!target) problems.push_back("no target object");
  }
};

class SetTextCommand : public Command {
 public:
  ObjectRef target;
  StringData text;

  static void Describe(TypeBuilder<SetTextCommand>& type) {
    DescribeCommand(type, {"UI", "Set Text", "Writes a text, or a variable's value, into a label."})
        .Field("target", &SetTextCommand::target)
        .Field("text", &SetTextCommand::text);
  }

  void OnEnter() override {
    // Without a target, or with one that has no Text, nothing is written and the block still goes
    // on. The value is resolved at this moment, so a later change of the variable reaches the
    // label only when the command runs again.
    if (GameObject* object = target.get())
      if (Text* label = object->GetComponent<Text>()) label->text = text.Value(GetFlowchart());
    Continue();
  }
  std::string GetSummary() const override {
    GameObject* object = target.get();
    if (object == nullptr) return kNoTarget;
    // A variable appears as its reference, not its value: target Title with variable hero reads
    // Title: "{hero}".
    return object->name + ": \"" + text.Summary() + "\"";
  }
  Color GetButtonColor() const override { return kObjectColor; }
  bool HasReference(std::string_view variable) const override { return text.RefersTo(variable); }

 protected:
  void ValidateCommand(std::vector<std::string>& problems) const override {
    GameObject* object = target.get();
    // The null test must come before GetComponent. At most one of the two target problems is
    // reported, while the variable is checked in either case.
    if (object == nullptr)
      problems.push_back("no target object");
    else if (object->GetComponent<Text>() == nullptr)
      problems.push_back("target has no Text");
    ValidateVariable(text, problems);
  }
};

// Sends `methodName` to every component of the target, at once or after `delay` scaled
// seconds; the block goes on at once either way. The argument is read when the message is sent.
class CallMethodCommand : public Command {
 public:
  ObjectRef target;
  std::string methodName;
  // No argument differs from an empty one: Send passes on an empty optional for the first and ""
  // for the second.
  std::optional<StringData> argument;
  float delay = 0;

  static void Describe(TypeBuilder<CallMethodCommand>& type) {
    DescribeCommand(type, {"Scripting", "Call Method",
                           "Calls a method by name on every component of an object."})
        .Field("target", &CallMethodCommand::target)
        .Field("methodName", &CallMethodCommand::methodName)
        .Field("argument", &CallMethodCommand::argument)
        .Field("delay", &CallMethodCommand::delay)
        .Method("Send", &CallMethodCommand::Send)
        .RunOpens([](const CallMethodCommand& command) {
          // The scene can be told ahead only when the target resolves and the argument is not a
          // variable; otherwise the answer is an empty string. Of several scenes only the first is
          // given.
          const GameObject* object = command.target.get();
          if (object == nullptr || (command.argument && command.argument->IsVariable()))
            return std::string();
          auto scenes = ScenesOpenedBy(*object, command.methodName,
                                       command.argument ? command.argument->literal() : "");
          return scenes.empty() ? std::string() : scenes.front();
        });
  }

  void OnEnter() override {
    if (target && !methodName.empty()) {
      // Zero and negative delays send at once; 0.5 goes through Invoke, whose "Send" must match
      // the name given to Method in Describe.
      if (delay > 0)
        Invoke("Send", delay);
      else
        Send();
    }
    Continue();
  }
  std::string GetSummary() const override {
    GameObject* object = target.get();
    if (object == nullptr) return kNoTarget;
    if (methodName.empty()) return "Error: No method name given";
    return object->name + " : " + methodName;
  }
  Color GetButtonColor() const override { return kObjectColor; }
  bool HasReference(std::string_view variable) const override {
    return argument && argument->RefersTo(variable);
  }

 protected:
  void ValidateCommand(std::vector<std::string>& problems) const override {
    GameObject* object = target.get();
    if (object == nullptr) problems.push_back("no target object");
    if (methodName.empty()) {
      problems.push_back("no method name");
    } else if (object != nullptr) {
      // Stays unset for a variable, so CallProblem gets no value to judge. A missing argument is
      // checked as "", a literal as its own text.
      std::optional<std::string> known;  // a variable is known only when the command runs
      if (!argument)
        known = "";
      else if (!argument->IsVariable())
        known = argument->literal();
      if (std::string problem = CallProblem(*object, methodName, known); !problem.empty())
        problems.push_back(problem);
    }
    // Kept outside the branches above, so an unknown variable is reported even when the target or
    // method name is missing too.
    if (argument) ValidateVariable(*argument, problems);
  }

 private:
  void Send() {
    // Looked up again because the target may have gone during the delay that followed the test in
    // OnEnter.
    GameObject* object = target.get();
    if (object == nullptr) return;
    std::optional<std::string> value;
    if (argument) value = argument->Value(GetFlowchart());
    object->SendMessage(methodName, value);
  }
};

}  // namespace

// Scene data selects a command by the string given here, as in {"type": "SetText"}, so changing
// one breaks the scenes that use it.
void RegisterObjectCommands(TypeRegistry& registry) {
  registry.Register<SetActiveCommand>("SetActive", TypeKind::Command);
  registry.Register<SetTextCommand>("SetText", TypeKind::Command);
  registry.Register<CallMethodCommand>("CallMethod", TypeKind::Command);
}

}  // namespace tales::flowchart
