/*
 * Sends a message to a target object, at once or later, without making the block wait for it.
 * OnEnter checks the target and passes the command to CallTheMethodAfter, which leads to
 * CallTheMethod directly or by name; there the target is resolved again. CallStatistics sends a
 * chosen method name with one text, while FlowLoad sends a fixed name with none.
 */
#include "flowchart_commands/message_commands.h"

#include "engine/call_check.h"
#include "engine/game_object.h"

namespace tales {
namespace {

const char* const kHelp = "Calls a named method on an object by sending it a message.";
const char* const kNoTarget = "Error: No target object specified";
const char* const kTargetTip = "The object whose components have the method to call";
const char* const kDelayTip = "Delay (in seconds) before the method will be called";

// The delay rule both commands share: at once for a delay of about 0, otherwise CallTheMethod
// by name after `delay` seconds of game time (negative ones included).
template <class CommandType>
void CallTheMethodAfter(CommandType& command, float delay) {
  // Invoke finds the method by name, so each command must register "CallTheMethod" in its
  // Describe. A delay of -1 takes that path too, whereas CallMethodCommand sends at once for it.
  if (Approximately(delay, 0))
    command.CallTheMethod();
  else
    command.Invoke("CallTheMethod", delay);
}

}  // namespace

void CallStatistics::Describe(TypeBuilder<CallStatistics>& type) {
  DescribeCommand(type, {"Scripting", "Call Statistics", kHelp})
      .HideInComponentMenu()
      .Field("targetObject", &CallStatistics::targetObject)
      .Tooltip(kTargetTip)
      .Field("StringValue", &CallStatistics::StringValue)
      .Tooltip("The one text sent with the message")
      .Field("methodName", &CallStatistics::methodName)
      .Tooltip("Name of the method to call")
      .Field("delay", &CallStatistics::delay)
      .Tooltip(kDelayTip)
      .Method("CallTheMethod", &CallStatistics::CallTheMethod);
}

void CallStatistics::OnEnter() {
  // With no target or no method name nothing is sent or scheduled, but the block goes on.
  if (targetObject && !methodName.empty()) CallTheMethodAfter(*this, delay);
  Continue();
}

void CallStatistics::CallTheMethod() {
  // The target may have gone during the delay, hence the second lookup. The name and text are read
  // now too, and the text is passed even when empty.
  if (GameObject* target = targetObject.get()) target->SendMessage(methodName, StringValue);
}

std::string CallStatistics::GetSummary() const {
  GameObject* target = targetObject.get();
  if (target == nullptr) return kNoTarget;
  if (methodName.empty()) return "Error: No named method specified";
  return target->name + " : " + methodName;
}

void CallStatistics::ValidateCommand(std::vector<std::string>& problems) const {
  GameObject* target = targetObject.get();
  if (target == nullptr) problems.push_back("no target object");
  if (methodName.empty())
    problems.push_back("no method name");
  else if (target != nullptr)
    if (std::string problem = CallProblem(*target, methodName, StringValue); !problem.empty())
      problems.push_back(problem);
}

void FlowLoad::Describe(TypeBuilder<FlowLoad>& type) {
  DescribeCommand(type, {"Scripting", "Flow Load", kHelp})
      .HideInComponentMenu()
      .Field("targetObject", &FlowLoad::targetObject)
      .Tooltip(kTargetTip)
      .Field("delay", &FlowLoad::delay)
      .Tooltip(kDelayTip)
      .Method("CallTheMethod", &FlowLoad::CallTheMethod);
}

void FlowLoad::OnEnter() {
  if (targetObject) CallTheMethodAfter(*this, delay);
  Continue();
}

void FlowLoad::CallTheMethod() {
  if (GameObject* target = targetObject.get()) target->SendMessage("Load");
}

std::string FlowLoad::GetSummary() const {
  GameObject* target = targetObject.get();
  // The message name is fixed, so the object's name alone identifies the call.
  return target == nullptr ? kNoTarget : target->name;
}

void FlowLoad::ValidateCommand(std::vector<std::string>& problems) const {
  if (!targetObject) problems.push_back("no target object");
}

}  // namespace tales
