// Commands that steer the run: wait, run another block, load a scene.

#include <cstdint>
#include <cstdio>

#include "base/nearest_names.h"
#include "engine/engine.h"
#include "engine/while_alive.h"
#include "flowchart/flowchart.h"
#include "flowchart/internal.h"

namespace tales::flowchart {
namespace {

constexpr Color kFlowColor{0.65f, 0.81f, 0.95f, 1};

// Scaled game time, so a paused game holds the block.
class WaitCommand : public Command {
 public:
  float duration = 1;

  static void Describe(TypeBuilder<WaitCommand>& type) {
    DescribeCommand(type, {"Flow", "Wait", "Waits for a number of seconds of game time."})
        .Field("duration", &WaitCommand::duration);
  }

  void OnEnter() override {
    if (duration > 0)
      StartRoutine(Hold());
    else
      Continue();
  }
  void OnStop() override { StopAllRoutines(); }
  std::string GetSummary() const override {
    char text[32];
    std::snprintf(text, sizeof text, "%g seconds", static_cast<double>(duration));
    return text;
  }
  Color GetButtonColor() const override { return kFlowColor; }

 private:
  Routine Hold() {
    co_await WaitSeconds(duration);
    Continue();
  }
};

// Runs a block of this flowchart or of `flowchart`; with `waitUntilFinished` the block goes on
// when that block reaches its end (a refused run goes on at once).
class ExecuteBlockCommand : public Command {
 public:
  std::string blockName;
  ComponentRef<Flowchart> flowchart;
  bool waitUntilFinished = false;

  static void Describe(TypeBuilder<ExecuteBlockCommand>& type) {
    DescribeCommand(type, {"Flow", "Execute Block", "Runs a block of a flowchart by its name."})
        .Field("blockName", &ExecuteBlockCommand::blockName)
        .Field("flowchart", &ExecuteBlockCommand::flowchart)
        .Field("waitUntilFinished", &ExecuteBlockCommand::waitUntilFinished);
  }

  void OnEnter() override {
    Flowchart* target = Target();
    if (target == nullptr || !waitUntilFinished) {
      if (target != nullptr) target->ExecuteBlock(blockName);
      Continue();
      return;
    }
    // The called block may outlive this command's object or this run of its block.
    std::uint64_t run = ++run_;
    bool started =
        target->ExecuteBlock(blockName, WhileAlive(*this, [run](ExecuteBlockCommand& self) {
                               if (self.run_ == run) self.Continue();
                             }));
    if (!started) Continue();
  }
  void OnStop() override { ++run_; }
  std::string GetSummary() const override {
    if (blockName.empty()) return "Error: No block selected";
    std::string summary = blockName;
    if (flowchart) summary = flowchart.get()->gameObject().name + " : " + summary;
    return waitUntilFinished ? summary + " (wait)" : summary;
  }
  Color GetButtonColor() const override { return kFlowColor; }

 protected:
  void ValidateCommand(std::vector<std::string>& problems) const override {
    Flowchart* target = Target();
    if (blockName.empty())
      problems.push_back("no block name");
    else if (target != nullptr && target->FindBlock(blockName) == nullptr)
      problems.push_back("no block named '" + blockName + "'" +
                         DidYouMean(blockName, target->BlockNames()));
  }

 private:
  Flowchart* Target() const { return flowchart ? flowchart.get() : GetFlowchart(); }
  std::uint64_t run_ = 0;
};

// Asks the engine for the scene; the block stays on this command, since the scene switch
// closes the flowchart's own scene.
class LoadSceneCommand : public Command {
 public:
  StringData sceneName;

  static void Describe(TypeBuilder<LoadSceneCommand>& type) {
    DescribeCommand(type,
                    {"Flow", "Load Scene", "Replaces the open scenes by a scene of the build."})
        .Field("sceneName", &LoadSceneCommand::sceneName)
        .RunOpens([](const LoadSceneCommand& command) {
          return command.sceneName.IsVariable() ? std::string() : command.sceneName.literal();
        });
  }

  void OnEnter() override { engine().LoadScene(sceneName.Value(GetFlowchart())); }
  std::string GetSummary() const override {
    std::string name = sceneName.Summary();
    return name.empty() ? "Error: No scene name selected" : name;
  }
  Color GetButtonColor() const override { return kFlowColor; }
  bool HasReference(std::string_view variable) const override {
    return sceneName.RefersTo(variable);
  }

 protected:
  void ValidateCommand(std::vector<std::string>& problems) const override {
    if (!sceneName.IsVariable() && sceneName.literal().empty()) problems.push_back("no scene name");
    ValidateVariable(sceneName, problems);
  }
};

}  // namespace

void RegisterFlowCommands(TypeRegistry& registry) {
  registry.Register<WaitCommand>("Wait", TypeKind::Command);
  registry.Register<ExecuteBlockCommand>("ExecuteBlock", TypeKind::Command);
  registry.Register<LoadSceneCommand>("LoadScene", TypeKind::Command);
}

}  // namespace tales::flowchart
