#pragma once
// `tales serve DIR [--host 127.0.0.1] [--port N]`: serves a folder over HTTP until interrupted.

#include <string>
#include <vector>

namespace tales {

// The words after "serve". Blocks until SIGINT or SIGTERM; returns the exit code (2 for a
// usage error, 1 when the folder cannot be served).
int RunServe(const std::vector<std::string>& args);

}  // namespace tales
