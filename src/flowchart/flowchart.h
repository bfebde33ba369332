#pragma once
// The flowchart runtime. A `Flowchart` component holds string variables; each child object with
// a `Block` component is a named block, and the other components of that child that derive from
// `Command` are the block's commands, run in order. A command signals with Continue() that the
// block may go on; commands that finish at once run on within the same frame.
//
// Scene data:
//   {"name": "Story", "components": [{"type": "Flowchart", "variables": {"hero": "Kolobok"}}],
//    "children": [{"name": "Start", "components": [
//      {"type": "Block", "executeOnStart": true},
//      {"type": "SetText", "target": "#label", "text": {"variable": "hero"}},
//      {"type": "Wait", "duration": 2}]}]}

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/type_registry.h"

namespace tales {

class Block;
class Command;

class Flowchart : public Component {
 public:
  using Variables = std::map<std::string, std::string, std::less<>>;
  Variables variables;

  static void Describe(TypeBuilder<Flowchart>& type);

  // Runs the named block; `onFinished` is called when it reaches its end (not when it is
  // stopped). Refused with one log line, returning false, for an unknown, inactive or running
  // block. Callable by name as "ExecuteBlock" with the block name as argument.
  bool ExecuteBlock(std::string_view name, std::function<void()> onFinished = {});
  // Callable by name as "StopBlock" and "StopAllBlocks".
  void StopBlock(std::string_view name);
  void StopAllBlocks();
  bool HasExecutingBlocks() const;

  // Blocks are the child objects with a Block component, active or not, in child order.
  std::vector<Block*> Blocks() const;
  Block* FindBlock(std::string_view name) const;
  std::vector<std::string> BlockNames() const;

  bool HasVariable(std::string_view name) const;
  // "" for a variable that does not exist.
  std::string GetStringVariable(std::string_view name) const;
  // Creates the variable when it does not exist yet.
  void SetStringVariable(std::string_view name, std::string value);

  void Validate(std::vector<std::string>& problems) const override;

 private:
  void ExecuteBlockByMessage(const std::string& name);
  void StopBlockByMessage(const std::string& name);
};

class Block : public Component {
 public:
  std::string blockName;  // "" means the object's name
  bool executeOnStart = false;

  static void Describe(TypeBuilder<Block>& type);

  const std::string& BlockName() const;
  // The Flowchart on the parent object, if any.
  Flowchart* GetFlowchart() const;
  // "Story/Start": the flowchart object's path and the block's name.
  std::string Place() const;
  std::vector<Command*> Commands() const;

  bool IsExecuting() const { return executing_; }
  // The command the block waits on, while it runs.
  Command* ActiveCommand() const { return waiting_; }

  // See Flowchart::ExecuteBlock.
  bool Execute(std::function<void()> onFinished = {});
  void Stop();

  void OnStart() override;
  void OnDisable() override;
  void Validate(std::vector<std::string>& problems) const override;

  // A run that enters this many commands without ever waiting is stopped.
  static constexpr int kMostCommandsWithoutWaiting = 10000;

 private:
  friend class Command;
  void Advance(const Command& from);
  void RunCommands();
  void Finish();

  bool executing_ = false;
  bool running_ = false;  // RunCommands is on the stack
  std::size_t index_ = 0;
  Command* waiting_ = nullptr;
  std::function<void()> onFinished_;
};

// A text that is either a literal or a reference to a string variable of the flowchart. Scene
// data gives a literal as a plain text or {"literal": "..."}, a reference as {"variable": "name"}.
class StringData {
 public:
  StringData() = default;
  static StringData Literal(std::string text);
  static StringData Variable(std::string name);

  bool IsVariable() const { return isVariable_; }
  const std::string& literal() const;       // "" for a variable reference
  const std::string& variableName() const;  // "" for a literal
  void SetLiteral(std::string text);

  // The literal, or the variable's value in `flowchart` at this moment ("" without one).
  std::string Value(const Flowchart* flowchart) const;
  bool RefersTo(std::string_view variable) const;
  // The literal as it is, or "{name}" for a variable, for summaries.
  std::string Summary() const;

  friend bool operator==(const StringData&, const StringData&) = default;

 private:
  std::string text_;  // the literal or the variable's name
  bool isVariable_ = false;
};

template <>
struct FieldCodec<StringData> {
  static std::string Name() { return "text or variable"; }
  static void Load(StringData& v, const Json& j, LoadContext& context);
  static void Remap(StringData&, const RefRemap&) {}
  static std::string Show(const StringData& v);
};

// An optional StringData; null or a missing field means none.
template <>
struct FieldCodec<std::optional<StringData>> {
  static std::string Name() { return "text, variable or null"; }
  static void Load(std::optional<StringData>& v, const Json& j, LoadContext& context);
  static void Remap(std::optional<StringData>&, const RefRemap&) {}
  static std::string Show(const std::optional<StringData>& v);
};

class Command : public Component {
 public:
  static constexpr Color kDefaultButtonColor{1, 1, 1, 1};

  static void Describe(TypeBuilder<Command>& type);

  // The entry step, run when the block reaches the command. The block goes on once the command
  // calls Continue(), at once or later.
  virtual void OnEnter() = 0;
  // The block was stopped while waiting on this command: drop what would continue it.
  virtual void OnStop() {}
  // Lets the block go on with the next command; does nothing unless the block waits on this one.
  void Continue();
  bool IsExecuting() const;

  // One line for the authoring tools (describe, validate).
  virtual std::string GetSummary() const { return {}; }
  virtual Color GetButtonColor() const { return kDefaultButtonColor; }
  virtual bool HasReference(std::string_view /*variable*/) const { return false; }

  // The Block on the command's own object and that block's flowchart.
  Block* GetBlock() const;
  Flowchart* GetFlowchart() const;

  // Reports a command outside a block, then the command's own problems with their place.
  void Validate(std::vector<std::string>& problems) const final;

 protected:
  // The command's own problems, without a place ("target has no Text").
  virtual void ValidateCommand(std::vector<std::string>& /*problems*/) const {}
  // A problem when `data` names a variable the flowchart does not have.
  void ValidateVariable(const StringData& data, std::vector<std::string>& problems) const;
};

// "#rrggbbaa", as scene data writes colours.
std::string FormatColor(Color color);

// The menu entry of a command in the authoring tool; an empty category keeps it out of the menu.
struct CommandMenu {
  std::string category;
  std::string name;
  std::string help;
};

// Call first from a command's Describe: takes over the Command base and lists the menu entry,
// the help text and the button colour as notes for describe.
template <class T>
TypeBuilder<T>& DescribeCommand(TypeBuilder<T>& type, const CommandMenu& menu) {
  type.template Base<Command>();
  if (!menu.category.empty()) type.Note("category", menu.category).Note("menuName", menu.name);
  if (!menu.help.empty()) type.Help(menu.help);
  return type.Note("buttonColor", FormatColor(T().GetButtonColor()));
}

// Flowchart, Block, the Command base and the generic commands.
void RegisterFlowchartTypes(TypeRegistry& registry);

}  // namespace tales
