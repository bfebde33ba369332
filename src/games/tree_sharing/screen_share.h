#pragma once
// What both share buttons do once their frame is drawn: the screen as a PNG file in the temporary
// cache folder, then the share sheet with it, the New Year greeting and the store page link.

#include <string_view>

namespace tales {

class Engine;

inline constexpr const char* kGreeting = "С Новым годом и Рождеством";

// Reads the screen, writes it over `fileName` in the cache folder and opens the share sheet.
// False, with a log line naming what failed, when no picture could be written; the sheet then
// stays shut.
bool ShareScreenPicture(Engine& engine, std::string_view fileName);

}  // namespace tales
