/*
 * Starts, stops and queries the blocks on the child objects and keeps the string variables they
 * share. The block list is rebuilt from the children on each call, so a change among them shows at
 * the next call. ExecuteBlock and StopBlock find their block through FindBlock, and the ByMessage
 * versions adapt them to calls by name.
 */
#include "flowchart/flowchart.h"

#include <set>

#include "base/log.h"
#include "engine/game_object.h"
#include "flowchart/internal.h"

namespace tales {

void Flowchart::Describe(TypeBuilder<Flowchart>& type) {
  auto blockNames = [](const Flowchart& flowchart) { return flowchart.BlockNames(); };
  type.Help("Runs a story as named blocks of commands, the child objects with a Block.")
      .Field("variables", &Flowchart::variables)
      .Method("ExecuteBlock", &Flowchart::ExecuteBlockByMessage)
      .Choices(blockNames)
      .Method("StopBlock", &Flowchart::StopBlockByMessage)
      .Choices(blockNames)
      .Method("StopAllBlocks", &Flowchart::StopAllBlocks);
}

std::vector<std::string> Flowchart::BlockNames() const {
  std::vector<std::string> names;
  for (const Block* block : Blocks())
    names.push_back(block->BlockName());
  return names;
}

bool Flowchart::ExecuteBlock(std::string_view name, std::function<void()> onFinished) {
  Block* block = FindBlock(name);
  // Only an unknown name is refused here, and onFinished is then dropped uncalled. Refusals of an
  // inactive or running block come from Block::Execute.
  if (block == nullptr) {
    Log("Flowchart '" + flowchart::ObjectPath(gameObject()) + "' has no block named '" +
        std::string(name) + "'");
    return false;
  }
  return block->Execute(std::move(onFinished));
}

// The result is discarded, so a caller by name learns of a refusal only from the log.
void Flowchart::ExecuteBlockByMessage(const std::string& name) {
  ExecuteBlock(name);
}

void Flowchart::StopBlock(std::string_view name) {
  if (Block* block = FindBlock(name)) block->Stop();
}

void Flowchart::StopBlockByMessage(const std::string& name) {
  StopBlock(name);
}

void Flowchart::StopAllBlocks() {
  for (Block* block : Blocks())
    block->Stop();
}

bool Flowchart::HasExecutingBlocks() const {
  for (Block* block : Blocks())
    if (block->IsExecuting()) return true;
  return false;
}

std::vector<Block*> Flowchart::Blocks() const {
  std::vector<Block*> blocks;
  // Only direct children are looked at, and each contributes at most one block; a Block deeper in
  // the tree is not found.
  for (GameObject* child : gameObject().children())
    if (Block* block = child->GetComponent<Block>()) blocks.push_back(block);
  return blocks;
}

Block* Flowchart::FindBlock(std::string_view name) const {
  // The first match in child order wins, so a later block with the same name cannot be reached by
  // name.
  for (Block* block : Blocks())
    if (block->BlockName() == name) return block;
  return nullptr;
}

bool Flowchart::HasVariable(std::string_view name) const {
  return variables.find(name) != variables.end();
}

std::string Flowchart::GetStringVariable(std::string_view name) const {
  auto it = variables.find(name);
  // A variable that holds "" gives the same result as a missing one; HasVariable tells them apart.
  return it == variables.end() ? std::string() : it->second;
}

void Flowchart::SetStringVariable(std::string_view name, std::string value) {
  auto it = variables.find(name);
  if (it == variables.end())
    variables.emplace(std::string(name), std::move(value));
  else
    it->second = std::move(value);
}

void Flowchart::Validate(std::vector<std::string>& problems) const {
  std::set<std::string, std::less<>> seen;
  // insert() gives false in second for a name already seen, so three blocks with one name yield
  // two problems.
  for (Block* block : Blocks())
    if (!seen.insert(block->BlockName()).second)
      problems.push_back(flowchart::ObjectPath(gameObject()) + ": Flowchart: two blocks named '" +
                         block->BlockName() + "'");
}

}  // namespace tales
