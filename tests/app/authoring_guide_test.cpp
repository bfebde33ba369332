// The authoring guide's commands, run as an author copies them: every `sh` box of
// docs/authoring.md in order, in a fresh folder, with the built `tales` on the path. The server
// of the last step is started on a free port, answers one download and is stopped.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/hang_guard.h"
#include "support/picture.h"
#include "support/program.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The lines of the guide's `sh` boxes, in order.
std::vector<std::string> ShellLines(const std::string& guide) {
  std::vector<std::string> lines;
  std::istringstream in(guide);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside && line == "```sh") {
      inside = true;
    } else if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// Runs the server line in FOLDER with its output in LOG until it prints its address; its pid.
pid_t StartServer(std::vector<std::string> words, const fs::path& folder, const fs::path& log) {
  const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (logFd < 0) return -1;
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, logFd, STDOUT_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(logFd);
  return pid;
}

TEST(AuthoringGuide, EveryCommandOfTheGuideWorksAsWritten) {
  const fs::path source = TALES_SOURCE_DIR;
  const std::vector<std::string> lines = ShellLines(ReadFile(source / "docs/authoring.md"));
  ASSERT_FALSE(lines.empty());

  TempDir dir;
  ScopedEnv env;
  env.Set("TALES", source.string());
  env.Set("PATH", fs::path(TALES_BINARY).parent_path().string() + ":" + std::getenv("PATH"));
  env.Unset("DISPLAY");
  env.Unset("WAYLAND_DISPLAY");

  // The server runs until it is stopped; it is started on its own after the rest.
  std::string script = "cd \"$1\"\n";
  std::vector<std::string> serve;
  for (const std::string& line : lines) {
    if (line.starts_with("tales serve ")) {
      ASSERT_TRUE(serve.empty()) << "one server step";
      serve = Words(std::regex_replace(line, std::regex("--port [0-9]+"), "--port 0"));
      ASSERT_NE(std::find(serve.begin(), serve.end(), "0"), serve.end()) << line;
      continue;
    }
    script += line + "\n";
  }
  script += "pwd > \"$2\"\n";
  WriteFile(dir / "guide.sh", script);
  const ProgramResult run = RunProgram({"bash", "-euo", "pipefail", (dir / "guide.sh").string(),
                                        dir.path().string(), (dir / "last-folder").string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  // What the guide says its steps leave behind.
  std::string last = ReadFile(dir / "last-folder");
  last.erase(last.find_last_not_of('\n') + 1);
  const fs::path work = last;
  for (const char* picture : {"fox.png", "pictures/page-1.png", "pictures/page-2.png", "menu.png"})
    EXPECT_EQ(LoadPicture(work / picture).width, 1280) << picture;
  EXPECT_TRUE(fs::is_regular_file(work / "my-pack/catalog.json"));

  ASSERT_FALSE(serve.empty()) << "the guide has no server step";
  const pid_t server = StartServer(serve, work, dir / "serve.txt");
  ASSERT_GT(server, 0);
  // Gives up after a long while when the address never comes.
  std::smatch address;
  const std::regex served("at http://127\\.0\\.0\\.1:([0-9]+)/");
  std::string said;
  const auto deadline = std::chrono::steady_clock::now() + testing::kHangGuard;
  while (!std::regex_search(said = ReadFile(dir / "serve.txt"), address, served) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  if (!address.empty()) {
    httplib::Client client("127.0.0.1", std::stoi(address[1].str()));
    const auto answer = client.Get("/catalog.json");
    EXPECT_TRUE(answer);
    if (answer) {
      EXPECT_EQ(answer->status, 200);
      EXPECT_EQ(answer->body, ReadFile(work / "my-pack/catalog.json"));
    }
  }
  ::kill(server, SIGTERM);
  int status = 0;
  ::waitpid(server, &status, 0);
  EXPECT_FALSE(address.empty()) << said;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace tales::testing
