// Commands on the flowchart's variables.

#include "flowchart/flowchart.h"
#include "flowchart/internal.h"

namespace tales::flowchart {
namespace {

// Stores a text in a flowchart variable and lets the block go on. The text may itself come from
// another variable, so the reference search and the validation cover both the name written to and
// the value read.
constexpr Color kVariableColor{0.75f, 0.9f, 0.75f, 1};

class SetVariableCommand : public Command {
 public:
  std::string variable;
  StringData value;

  static void Describe(TypeBuilder<SetVariableCommand>& type) {
    DescribeCommand(type, {"Variable", "Set Variable", "Sets a string variable of the flowchart."})
        .Field("variable", &SetVariableCommand::variable)
        .Field("value", &SetVariableCommand::value);
  }

  void OnEnter() override {
    // Without a flowchart or a name nothing is stored, yet the block continues. With value {hero}
    // and hero holding "Kolobok", the variable receives a copy of "Kolobok".
    if (Flowchart* flowchart = GetFlowchart(); flowchart && !variable.empty())
      flowchart->SetStringVariable(variable, value.Value(flowchart));
    Continue();
  }
  std::string GetSummary() const override {
    if (variable.empty()) return "Error: No variable selected";
    return variable + " = \"" + value.Summary() + "\"";
  }
  Color GetButtonColor() const override { return kVariableColor; }
  bool HasReference(std::string_view name) const override {
    return variable == name || value.RefersTo(name);
  }

 protected:
  void ValidateCommand(std::vector<std::string>& problems) const override {
    // The name is wrapped as a reference to reuse ValidateVariable, so an undeclared name is
    // reported although SetStringVariable would create it during a run.
    if (variable.empty())
      problems.push_back("no variable name");
    else
      ValidateVariable(StringData::Variable(variable), problems);
    ValidateVariable(value, problems);
  }
};

}  // namespace

void RegisterVariableCommands(TypeRegistry& registry) {
  registry.Register<SetVariableCommand>("SetVariable", TypeKind::Command);
}

}  // namespace tales::flowchart
