#pragma once
// What the Escape key does, so one stray key never ends a child's game: in a book it opens the
// book's pause menu (and closes it again); on the main menu, and in any scene without a pause
// menu, it asks before quitting, in the stored language. One dialog at a time: while the quit
// question, a book's exit confirmation or a book's preview on the menu shows, Escape takes it
// away again (the book goes on); while another code-drawn window shows, Escape leaves it alone.

namespace tales {

class Engine;

inline constexpr const char* kQuitQuestionName = "QuitQuestion";

void AnswerEscape(Engine& engine);

}  // namespace tales
