/*
 * Holds a callback back until three digits, written as words, have been tapped in order. Guard
 * decides whether a window is needed and puts the component on it, Build draws the window and sets
 * the first task, and each key then calls Press, which moves on, swaps the task, or closes the
 * window and runs the callback. The member tapped_ is the index of the digit expected next. The
 * last task shown is shared through ClassWide, so a fresh gate does not repeat it.
 */
#include "shell/parental_gate.h"

#include <algorithm>
#include <utility>

#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "localisation/texts.h"
#include "services/prefs.h"
#include "services/settings.h"
#include "shell/modal_window.h"

namespace tales {
namespace {

constexpr Color kInk = Rgb(0x3b2a1a);
constexpr Color kWordInk = Rgb(0x7a3b1c);
constexpr Color kKey = Rgb(0x2a5db0);
constexpr Color kClose = Rgb(0xa8403d);
constexpr Color kMarkLeft = Rgb(0xd9c7a8);
constexpr Color kWhite = Rgb(0xffffff);

constexpr float kKeyColumns[] = {-2.6f, 0, 2.6f};
constexpr float kKeyRows[] = {0.2f, -1.15f, -2.5f};
constexpr float kMarkColumns[] = {-0.7f, 0, 0.7f};

// The word table starts with the word for 1, hence the minus one: {3, 1, 7} reads entries 2, 0 and
// 6 and joins them with commas. A digit of 0 would index before the table.
std::string TaskWords(const ParentalGate::Task& task, Language language) {
  std::string words;
  for (int digit : task) {
    if (!words.empty()) words += ", ";
    words += texts::kDigitWords[digit - 1].In(language);
  }
  return words;
}

}  // namespace

// Draws whole tasks until one differs from the previous one. Order counts, so {3, 2, 1} may follow
// {1, 2, 3}, and the zeros of a task never set match nothing drawn here.
ParentalGate::Task DrawGateTask(Random& random, const ParentalGate::Task& previous) {
  ParentalGate::Task task{};
  do {
    for (std::size_t i = 0; i < task.size(); ++i) {
      // Redrawn while it equals one of the i digits already placed; for the first digit that range
      // is empty, so any draw is taken.
      int digit = 0;
      do
        digit = random.Range(1, 10);
      while (std::find(task.begin(), task.begin() + static_cast<long>(i), digit) !=
             task.begin() + static_cast<long>(i));
      task[i] = digit;
    }
  } while (task == previous);
  return task;
}

// With the setting off, the callback runs inside this call, even over an open window. With the
// gate on and a window open, the callback is dropped, not kept for later.
void ParentalGate::Guard(Engine& engine, std::function<void()> pass) {
  if (!engine.Service<Settings>().ParentalGate()) {
    pass();
    return;
  }
  if (OpenModalWindow(engine) != nullptr) return;
  GameObject& window = MakeModalWindow(engine, "ParentalGate", {10.4f, 9.4f});
  window.AddComponent<ParentalGate>().Build(
      ReadStoredLanguage(engine.Service<PreferenceStore>()).language, std::move(pass));
}

void ParentalGate::Build(Language language, std::function<void()> pass) {
  language_ = language;
  pass_ = std::move(pass);
  GameObject& window = gameObject();
  AddModalText(window, "Title", texts::kGateTitle.In(language),
               {.position = {0, 3.85f}, .size = {7, 0.9f}, .fontSize = 44, .color = kInk});
  // Closing this way leaves pass_ uncalled, so the guarded action does not happen.
  AddModalButton(window, "Close", "×",
                 {.position = {4.3f, 3.8f},
                  .size = {1.2f, 1.2f},
                  .fill = kClose,
                  .shape = SpriteShape::Circle,
                  .fontSize = 64,
                  .captionColor = kWhite},
                 [this] { CloseModalWindow(gameObject()); });
  AddModalText(window, "Instruction", texts::kGateTask.In(language),
               {.position = {0, 2.95f}, .size = {9.4f, 0.7f}, .fontSize = 32, .color = kInk});
  words_ = ComponentRef<Text>(
      AddModalText(window, "Words", "",
                   {.position = {0, 2.1f}, .size = {9.4f, 0.9f}, .fontSize = 50, .color = kWordInk})
          .gameObject()
          .ref());
  for (std::size_t i = 0; i < marks_.size(); ++i)
    marks_[i] = ComponentRef<Image>(AddModalShape(window, "Mark" + std::to_string(i + 1),
                                                  SpriteShape::Circle, {kMarkColumns[i], 1.25f},
                                                  {0.4f, 0.4f}, kMarkLeft)
                                        .gameObject()
                                        .ref());
  GameObject& keys = engine().CreateObject("Keys", &window);
  for (int digit = 1; digit <= 9; ++digit) {
    // Three keys to a row, counted from zero: digit 5 gives row 1 and column 1, the middle key at
    // {0, -1.15}.
    const auto row = static_cast<std::size_t>((digit - 1) / 3);
    const auto column = static_cast<std::size_t>((digit - 1) % 3);
    AddModalButton(keys, std::to_string(digit), std::to_string(digit),
                   {.position = {kKeyColumns[column], kKeyRows[row]},
                    .size = {2.4f, 1.15f},
                    .fill = kKey,
                    .fontSize = 56,
                    .captionColor = kWhite},
                   [this, digit] { Press(digit); });
  }
  hint_ = ComponentRef<Text>(
      AddModalText(window, "Hint", "",
                   {.position = {0, -3.75f}, .size = {9.4f, 0.7f}, .fontSize = 30, .color = kClose})
          .gameObject()
          .ref());
  // Comes last because SetTask writes to the words and marks made above.
  SetTask(DrawGateTask(engine().Service<Random>(), LastTask()));
}

ParentalGate::Task& ParentalGate::LastTask() const {
  return engine().Service<ClassWide>().Of<Shared>().lastTask;
}

// Both the first task and each replacement pass through here, which keeps the shared last task,
// the words and the marks in step. The hint is left alone, so the line about a wrong tap stays
// visible beside the new task.
void ParentalGate::SetTask(Task task) {
  task_ = task;
  LastTask() = task;
  tapped_ = 0;
  SetText(words_, TaskWords(task_, language_));
  for (const ComponentRef<Image>& mark : marks_)
    if (Image* dot = mark.get()) dot->color = kMarkLeft;
}

// With the task {4, 9, 2}, tapping 4 colours the first mark and makes tapped_ 1; tapping 5 next
// draws a new task and sets it back to 0.
void ParentalGate::Press(int digit) {
  if (!gameObject().activeInHierarchy()) return;  // solved or closed this frame
  if (digit != task_[static_cast<std::size_t>(tapped_)]) {
    SetText(hint_, texts::kGateWrong.In(language_));
    SetTask(DrawGateTask(engine().Service<Random>(), task_));
    return;
  }
  if (Image* mark = marks_[static_cast<std::size_t>(tapped_)].get()) mark->color = kKey;
  if (++tapped_ < static_cast<int>(task_.size())) return;
  // The window goes first, so what the gate guards may open a window of its own.
  CloseModalWindow(gameObject());
  // Moved into a local first, so the callback does not run out of a field of the component being
  // closed.
  auto pass = std::move(pass_);
  pass();
}

// Reads like "task 4 9 2, 1 right".
std::string ParentalGate::DumpState() const {
  std::string state = "task";
  for (int digit : task_)
    state += " " + std::to_string(digit);
  return state + ", " + std::to_string(tapped_) + " right";
}

void ParentalGate::Describe(TypeBuilder<ParentalGate>& type) {
  type.Help("An adult's task before a link leaves the application; made by the application.");
}

}  // namespace tales
