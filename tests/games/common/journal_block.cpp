#include "games/common/journal_block.h"

#include "app/all_types.h"

namespace tales::testing {

void JournalBlock::OnEnter() {
  runs.push_back(GetBlock()->BlockName());
  Continue();
}

void RegisterTypesWithJournal() {
  app::RegisterAllTypes();
  TypeRegistry::Global().Register<JournalBlock>("JournalBlock", TypeKind::Command);
}

}  // namespace tales::testing
