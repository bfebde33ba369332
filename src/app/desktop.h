#pragma once
// `tales run`: a window that draws the scenes, plays their sound and feeds mouse and touch to
// them, on the real clock. Escape pauses a book or asks before quitting; F11 toggles full
// screen, kept for the next start; closing the window, or leaving through the question, quits
// and saves the preference store. With --headless, or where there is no display, it is the
// headless runner.

#include <iosfwd>
#include <string>
#include <vector>

namespace tales::app {

int RunApp(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace tales::app
