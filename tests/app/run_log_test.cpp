// A headless run writes its log line by line: a run that is killed while it waits keeps all it
// printed so far.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/hang_guard.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tales::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

TEST(RunLog, AKilledRunKeepsTheLinesItPrinted) {
  TempDir dir;
  WriteFile(dir / "content/settings.json", R"({"firstScene": "Start"})");
  // The statistics of the scene log a line as it starts.
  WriteFile(dir / "content/scenes/Start.json",
            R"({"objects": [{"name": "S", "components": [{"type": "SceneTimeStatistics"}]}]})");
  WriteFile(dir / "script.txt", "await 600s Nobody\n");
  const std::string log = (dir / "log.txt").string();
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(logFd, 0);

  std::vector<std::string> words = {TALES_BINARY,
                                    "run",
                                    "--headless",
                                    "--content",
                                    (dir / "content").string(),
                                    "--data-dir",
                                    (dir / "data").string(),
                                    "--script",
                                    (dir / "script.txt").string()};
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, logFd, STDOUT_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(logFd);
  ASSERT_EQ(spawned, 0);

  // The line is in the file while the run still waits; a run that kept it buffered never shows
  // it, and the test gives up after a long while.
  const auto deadline = std::chrono::steady_clock::now() + testing::kHangGuard;
  while (ReadFile(log).find("Старт сцены") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the run ended on its own";
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  EXPECT_THAT(ReadFile(log), HasSubstr("Старт сцены"));
}

}  // namespace
}  // namespace tales::testing
