/*
 * Appends the holding block's name to the engine's Journal and lets the block go on, and registers
 * that command beside the application's types.
 */
#include "games/common/journal_block.h"

#include "app/all_types.h"
#include "engine/engine.h"
#include "support/journal.h"

namespace tales::testing {

void JournalBlock::OnEnter() {
  engine().Service<Journal>().lines.push_back(GetBlock()->BlockName());
  Continue();
}

void RegisterTypesWithJournal() {
  app::RegisterAllTypes();
  TypeRegistry::Global().Register<JournalBlock>("JournalBlock", TypeKind::Command);
}

}  // namespace tales::testing
