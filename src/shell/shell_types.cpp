/*
 * Enters the shell's records, components and one command in the global TypeRegistry, each under a
 * text name. The two save records bring their names in their own kTypeName constants; the others
 * are given string literals spelled exactly like the class.
 */
#include "shell/shell_types.h"

#include "engine/type_registry.h"
#include "shell/control_bar.h"
#include "shell/exit_window.h"
#include "shell/initial_intro_script.h"
#include "shell/modal_window.h"
#include "shell/parental_gate.h"
#include "shell/pausegame.h"
#include "shell/placeholders.h"
#include "shell/save_records.h"
#include "shell/scene_time_statistics.h"
#include "shell/start_manager.h"
#include "shell/statistics.h"
#include "shell/super_game_manager.h"
#include "shell/tale_menu.h"
#include "shell/transitions.h"

namespace tales {

void RegisterShellTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  // These two hold saved data, so they are marked as records; registrations further down without a
  // kind take Register's default.
  registry.Register<GameUserData>(GameUserData::kTypeName, TypeKind::Record);
  registry.Register<EventData>(EventData::kTypeName, TypeKind::Record);
  registry.Register<SuperGameManager>("SuperGameManager");
  registry.Register<Statistics>("Statistics", TypeKind::Command);
  registry.Register<SceneTimeStatistics>("SceneTimeStatistics");
  // Not to be confused with loadintro below: loadintro1 loads the menu in the background through a
  // routine, loadintro loads it at once on BeginTransition.
  registry.Register<loadintro1>("loadintro1");
  registry.Register<StartManager>("StartManager");
  registry.Register<loadintro>("loadintro");
  registry.Register<NS>("NS");
  registry.Register<PuzzleIntro>("PuzzleIntro");
  registry.Register<LoadSceneAsync>("LoadSceneAsync");
  registry.Register<InitialIntroScript>("InitialIntroScript");
  registry.Register<Quit>("Quit");
  registry.Register<AgeWindow>("AgeWindow");
  registry.Register<InfoScript>("InfoScript");
  registry.Register<EventsNotifications>("EventsNotifications");
  registry.Register<TaleMenu>("TaleMenu");
  registry.Register<ExitWindow>("ExitWindow");
  registry.Register<ControlBar>("ControlBar");
  registry.Register<pausegame>("pausegame");
  registry.Register<ModalWindow>("ModalWindow");
  registry.Register<ParentalGate>("ParentalGate");
}

}  // namespace tales
