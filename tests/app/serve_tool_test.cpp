#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/program.h"
#include "support/temp_dir.h"

namespace tales {
namespace {

using testing::RunProgram;
using testing::TempDir;
using testing::WriteFile;

// `tales serve` as its own process, with its standard output read line by line.
class ServeProcess {
 public:
  explicit ServeProcess(std::vector<std::string> words) {
    int fds[2];
    if (pipe(fds) != 0) return;
    words.insert(words.begin(), {TALES_BINARY, "serve"});
    std::vector<char*> argv;
    for (auto& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
  }
  ~ServeProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ != nullptr) fclose(out_);
  }
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  std::string FirstLine() {
    char line[512] = {};
    if (out_ == nullptr || fgets(line, sizeof line, out_) == nullptr) return {};
    return line;
  }

  // Asks it to stop as a terminal would; its exit code.
  int Stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

TEST(ServeTool, ServesTheFolderWithByteRangesUntilTerminated) {
  TempDir dir;
  WriteFile(dir / "site/catalog.json", R"({"keys": {}})");
  ServeProcess serve({(dir / "site").string(), "--port", "0"});
  std::string line = serve.FirstLine();
  auto at = line.find("http://127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << line;
  int port = std::stoi(line.substr(at + 17));

  httplib::Client client("127.0.0.1", port);
  auto whole = client.Get("/catalog.json");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->body, R"({"keys": {}})");
  auto part = client.Get("/catalog.json", {{"Range", "bytes=2-5"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, "keys");
  auto missing = client.Get("/../secret");
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->status, 200);

  EXPECT_EQ(serve.Stop(), 0);
}

TEST(ServeTool, BadCommandLinesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"dir", "--port", "http"}, {"dir", "--port"}, {"dir", "other"}, {"dir", "--fast"}};
  for (const auto& words : cases) {
    std::vector<std::string> argv = {TALES_BINARY, "serve"};
    argv.insert(argv.end(), words.begin(), words.end());
    auto result = RunProgram(argv);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("usage: tales serve DIR"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace tales
