#include "shell/escape_key.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "services/prefs.h"
#include "shell/exit_window.h"
#include "shell/modal_window.h"
#include "shell/tale_menu.h"

namespace tales {
namespace {

constexpr Color kInk = Rgb(0x3b2a1a);
constexpr Color kLeave = Rgb(0xa8403d);
constexpr Color kStay = Rgb(0x2e7d32);
constexpr Color kWhite = Rgb(0xffffff);

void AskBeforeQuitting(Engine& engine) {
  const Language language = ReadStoredLanguage(engine.Service<PreferenceStore>()).language;
  GameObject& window = MakeModalWindow(engine, kQuitQuestionName, {10.4f, 4.6f});
  AddModalText(window, "Question", texts::kQuitQuestion.In(language),
               {.position = {0, 1.1f}, .size = {9.4f, 1.2f}, .fontSize = 50, .color = kInk});
  // Staying is the green button on the right, the side a reader of either language ends on.
  AddModalButton(window, "Leave", texts::kQuitLeave.In(language),
                 {.position = {-2.5f, -1.0f},
                  .size = {4.5f, 1.4f},
                  .fill = kLeave,
                  .fontSize = 40,
                  .captionColor = kWhite},
                 [&engine] { engine.Quit(); });
  AddModalButton(window, "Stay", texts::kQuitStay.In(language),
                 {.position = {2.5f, -1.0f},
                  .size = {4.5f, 1.4f},
                  .fill = kStay,
                  .fontSize = 40,
                  .captionColor = kWhite},
                 [&window] { CloseModalWindow(window); });
  Log("The quit question is open.");
}

// The book's own exit confirmation that shows, if one does.
ExitWindow* ShownExitConfirmation(const Engine& engine) {
  ExitWindow* shown = nullptr;
  engine.VisitActive([&](GameObject& object) {
    for (ExitWindow* exit : object.GetComponents<ExitWindow>()) {
      const GameObject* confirm = engine.Resolve(exit->confirmWindow);
      if (confirm != nullptr && confirm->activeInHierarchy()) shown = exit;
    }
    return shown == nullptr;
  });
  return shown;
}

// The main menu's preview of a book that shows, if one does; the menu's own layer knows it by
// its type's name.
GameObject* ShownPreview(const Engine& engine) {
  GameObject* shown = nullptr;
  engine.VisitActive([&](GameObject& object) {
    if (object.GetComponent("PreviewWindow") != nullptr) shown = &object;
    return shown == nullptr;
  });
  return shown;
}

}  // namespace

void AnswerEscape(Engine& engine) {
  if (GameObject* open = OpenModalWindow(engine)) {
    if (open->name == kQuitQuestionName) CloseModalWindow(*open);
    return;
  }
  // Escape answers a book's "Continue game?" as its "Yes!" would.
  if (ExitWindow* exit = ShownExitConfirmation(engine)) {
    exit->continueBtnClick();
    return;
  }
  // A preview closes as its close button closes it, back to the shelves.
  if (GameObject* preview = ShownPreview(engine)) {
    preview->SetActive(false);
    return;
  }
  if (TaleMenu* menu = engine.FindObjectOfType<TaleMenu>(); menu != nullptr && menu->enabled()) {
    menu->PauseGame();
    return;
  }
  AskBeforeQuitting(engine);
}

}  // namespace tales
