#pragma once
// Addresses that leave the application, opened in the device's browser through the system layer.

#include <string>

namespace tales {

class Engine;

// Opens `url` in the browser. When no browser can be started, a window shows the address in
// readable text, with a button that closes it, so an adult can type it in elsewhere.
void OpenOutsideLink(Engine& engine, const std::string& url);

}  // namespace tales
