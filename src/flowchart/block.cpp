/*
 * Runs the commands on a game object one after another. Execute resets the state and enters the
 * loop in RunCommands, which marks an enabled command as waited for and then enters it. The loop
 * ends while that command is pending; its Continue comes back through Advance, which steps the
 * index and resumes. Reaching the end calls the finish callback, while Stop drops it.
 */
#include "flowchart/flowchart.h"

#include "base/log.h"
#include "engine/game_object.h"
#include "flowchart/internal.h"

namespace tales {

void Block::Describe(TypeBuilder<Block>& type) {
  type.Help("A named block of a flowchart: the commands on its object, run in order.")
      .Field("blockName", &Block::blockName)
      .Field("executeOnStart", &Block::executeOnStart);
}

const std::string& Block::BlockName() const {
  return blockName.empty() ? gameObject().name : blockName;
}

Flowchart* Block::GetFlowchart() const {
  GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<Flowchart>() : nullptr;
}

std::string Block::Place() const {
  Flowchart* flowchart = GetFlowchart();
  if (flowchart == nullptr) return flowchart::ObjectPath(gameObject());
  return flowchart::ObjectPath(flowchart->gameObject()) + "/" + BlockName();
}

std::vector<Command*> Block::Commands() const {
  return gameObject().GetComponents<Command>();
}

bool Block::Execute(std::function<void()> onFinished) {
  if (!isActiveAndEnabled()) {
    Log("Block '" + Place() + "' is not active");
    return false;
  }
  if (executing_) {
    Log("Block '" + Place() + "' is already running");
    return false;
  }
  executing_ = true;
  index_ = 0;
  waiting_ = nullptr;
  onFinished_ = std::move(onFinished);
  // Called from inside this block's own loop, this returns at once and that loop goes on from
  // index 0. Otherwise commands run, and may even finish the block, before Execute returns.
  RunCommands();
  return true;
}

void Block::Stop() {
  if (!executing_) return;
  Command* stopped = waiting_;
  executing_ = false;
  index_ = 0;
  waiting_ = nullptr;
  onFinished_ = nullptr;
  // Runs after the state is cleared, so a Continue() made from OnStop is ignored by Advance.
  if (stopped != nullptr) stopped->OnStop();
}

void Block::Advance(const Command& from) {
  // A Continue() from a command other than the waited-for one, or made while the block is stopped,
  // is dropped.
  if (!executing_ || waiting_ != &from) return;
  waiting_ = nullptr;
  ++index_;
  RunCommands();
}

// Commands that continue at once are entered by this loop, never by nesting: a Continue() or a
// restart from inside OnEnter only moves the index, and the loop picks it up.
void Block::RunCommands() {
  if (running_) return;
  running_ = true;
  int entered = 0;
  std::vector<Command*> commands;
  std::size_t componentCount = 0;  // components are only ever added, so the count tells a change
  while (executing_ && waiting_ == nullptr) {
    if (commands.empty() || gameObject().components().size() != componentCount) {
      commands = Commands();
      componentCount = gameObject().components().size();
    }
    if (index_ >= commands.size()) {
      Finish();
      continue;  // the finish callback may have started the block again
    }
    Command& command = *commands[index_];
    if (!command.enabled()) {
      ++index_;
      continue;
    }
    // Counts commands entered in this one call, restarts included; disabled ones are not counted.
    if (++entered > kMostCommandsWithoutWaiting) {
      Log("Block '" + Place() + "' stopped: " + std::to_string(kMostCommandsWithoutWaiting) +
          " commands ran without waiting");
      Stop();
      break;
    }
    // Set before OnEnter, because Advance accepts only the waited-for command and Continue() may
    // come from inside OnEnter. At index 0 such a call clears waiting_ and makes the index 1, so
    // the loop enters the next command.
    waiting_ = &command;
    command.OnEnter();
  }
  running_ = false;
}

void Block::Finish() {
  executing_ = false;
  index_ = 0;
  waiting_ = nullptr;
  // Moved out before the call, since the callback may run Execute again and store a new
  // onFinished_.
  std::function<void()> finished = std::move(onFinished_);
  onFinished_ = nullptr;
  if (finished) finished();
}

void Block::OnStart() {
  if (executeOnStart) Execute();
}

void Block::OnDisable() {
  Stop();
}

void Block::Validate(std::vector<std::string>& problems) const {
  if (GetFlowchart() == nullptr)
    problems.push_back(Place() + ": Block: the parent object has no Flowchart");
}

}  // namespace tales
