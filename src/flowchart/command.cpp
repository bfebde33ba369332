/*
 * Connects a command to the block on its own object and, through it, to the flowchart. Continue
 * passes control back to the block, and validation gathers a command's problems under a common
 * prefix saying where it sits.
 */
#include "flowchart/flowchart.h"

#include "engine/game_object.h"
#include "flowchart/internal.h"

namespace tales {

void Command::Continue() {
  // Without a Block on the object this does nothing.
  if (Block* block = GetBlock()) block->Advance(*this);
}

bool Command::IsExecuting() const {
  Block* block = GetBlock();
  return block != nullptr && block->ActiveCommand() == this;
}

Block* Command::GetBlock() const {
  return gameObject().GetComponent<Block>();
}

Flowchart* Command::GetFlowchart() const {
  Block* block = GetBlock();
  return block ? block->GetFlowchart() : nullptr;
}

void Command::Validate(std::vector<std::string>& problems) const {
  Block* block = GetBlock();
  std::string place =
      (block ? block->Place() : flowchart::ObjectPath(gameObject())) + ": " + type().name + ": ";
  if (block == nullptr) problems.push_back(place + "the object has no Block");
  // Collected apart, so that ValidateCommand can report bare messages and the place and type name
  // are added here.
  std::vector<std::string> own;
  ValidateCommand(own);
  for (std::string& problem : own)
    problems.push_back(place + problem);
}

void Command::ValidateVariable(const StringData& data, std::vector<std::string>& problems) const {
  // A literal text names no variable, so there is nothing to look up.
  if (!data.IsVariable()) return;
  Flowchart* flowchart = GetFlowchart();
  if (flowchart == nullptr || !flowchart->HasVariable(data.variableName()))
    problems.push_back("no variable named '" + data.variableName() + "'");
}

void Command::Describe(TypeBuilder<Command>& type) {
  type.Help("What every flowchart command shares: its block runs it in turn.");
}

std::string FormatColor(Color color) {
  return FieldCodec<Color>::Show(color);
}

namespace flowchart {

std::string ObjectPath(const GameObject& object) {
  std::string path = object.name;
  // Walks up to the root, putting each parent in front: "c" under "b" under "a" gives "a/b/c".
  for (const GameObject* p = object.parent(); p != nullptr; p = p->parent())
    path = p->name + "/" + path;
  return path;
}

}  // namespace flowchart
}  // namespace tales
