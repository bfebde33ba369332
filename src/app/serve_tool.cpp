/*
 * Parses the words after "serve", starts a static file server on the folder and then holds the
 * calling thread in sigwait until a stop signal arrives. The stop signals are blocked before the
 * server starts and the caller's mask is put back on both ways out after that. Usage errors return
 * before the mask is touched.
 */
#include "app/serve_tool.h"

#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <iostream>

#include "delivery/net/static_server.h"

namespace tales {
namespace {

constexpr const char* kUsage = "usage: tales serve DIR [--host 127.0.0.1] [--port N]";

// Returns the exit code along with printing, so the parsing loop can leave with a single return.
int UsageError(const std::string& problem) {
  std::cerr << "tales serve: " << problem << "\n" << kUsage << "\n";
  return 2;
}

}  // namespace

int RunServe(const std::vector<std::string>& args) {
  std::string folder;
  std::string host = "127.0.0.1";
  int port = 8080;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& arg = args[i];
    if (arg == "--host" || arg == "--port") {
      if (i + 1 == args.size()) return UsageError(arg + " needs a value");
      const auto& value = args[++i];
      if (arg == "--host") {
        host = value;
        continue;
      }
      // from_chars stops at the first character that is no digit, so "80x" parses as 80 and only
      // the end check refuses it. "-1" parses whole and falls to the range check; 0 passes.
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535)
        return UsageError("not a port: " + value);
    } else if (arg.starts_with("--") || !folder.empty()) {
      // Reached for an unknown option and for a second folder.
      return UsageError("unexpected " + arg);
    } else {
      folder = arg;
    }
  }
  if (folder.empty()) return UsageError("no folder given");

  // The server's thread inherits a mask with the stop signals blocked, so sigwait below is
  // the one place they arrive.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);

  net::StaticServer server(folder);
  if (const Result<void> started = server.Start(host, port); !started) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    std::cerr << "tales serve: " << started.error() << "\n";
    return 1;
  }
  auto shownHost = host.find(':') == std::string::npos ? host : "[" + host + "]";
  std::cout << "Serving " << folder << " at http://" << shownHost << ":" << server.port() << "/"
            << std::endl;
  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return 0;
}

}  // namespace tales
