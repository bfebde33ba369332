#pragma once
// A flowchart command for the games' tests: each block that holds one notes its name in its
// engine's journal when it runs, so a test reads which blocks a game ran and in what order.

#include "engine/type_registry.h"
#include "flowchart/flowchart.h"

namespace tales::testing {

class JournalBlock : public Command {
 public:
  static void Describe(TypeBuilder<JournalBlock>& type) { DescribeCommand(type, {}); }
  void OnEnter() override;
};

// Registers every type of the application and the journal's command.
void RegisterTypesWithJournal();

}  // namespace tales::testing
