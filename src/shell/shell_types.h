#pragma once
// The app shell's components, commands and records.

namespace tales {

void RegisterShellTypes();

}  // namespace tales
