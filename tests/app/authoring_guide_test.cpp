// The authoring guide's commands, run as an author copies them: every `sh` box of
// docs/authoring.md in order, from a terminal opened in a copy of the project's folder, with a
// home folder of its own and nothing of the project on the path. The server of the last step
// is started on a free port, answers one download and is stopped.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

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

#include "delivery/net/zip_archive.h"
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

// The lines of the guide's `sh` boxes, in order; a line that ends in a backslash goes on in the
// next.
std::vector<std::string> ShellLines(const std::string& guide) {
  std::vector<std::string> lines;
  std::istringstream in(guide);
  bool inside = false;
  bool continued = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside && line == "```sh") {
      inside = true;
    } else if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      if (continued)
        lines.back() += line;
      else
        lines.push_back(line);
      continued = lines.back().ends_with('\\');
      if (continued) lines.back().pop_back();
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

// The paths of the objects of a scene whose subtree names OBJECT ("ControlBar").
void PathsNaming(const nlohmann::json& objects, const std::string& object, const std::string& above,
                 std::vector<std::string>& paths) {
  for (const nlohmann::json& item : objects) {
    const std::string path = above + item.value("name", "");
    if (item.dump().find('"' + object + '"') != std::string::npos) paths.push_back(path);
    if (item.contains("children")) PathsNaming(item["children"], object, path + "/", paths);
  }
}

std::vector<std::string> PathsNaming(const fs::path& scene, const std::string& object) {
  std::vector<std::string> paths;
  PathsNaming(nlohmann::json::parse(ReadFile(scene))["objects"], object, "", paths);
  return paths;
}

// The file a command line writes its output to with "> FILE".
std::string OutputOf(const std::string& line) {
  std::smatch file;
  return std::regex_search(line, file, std::regex("> *([^ ]+)")) ? file[1].str() : "";
}

TEST(AuthoringGuide, EveryCommandOfTheGuideWorksAsWritten) {
  const fs::path source = TALES_SOURCE_DIR;
  const std::vector<std::string> lines = ShellLines(ReadFile(source / "docs/authoring.md"));
  ASSERT_FALSE(lines.empty());

  // The project as an author has it: the content folder and the built program, anywhere.
  TempDir dir;
  const fs::path project = dir / "project";
  fs::create_directories(project / "build");
  fs::copy(source / "content", project / "content", fs::copy_options::recursive);
  fs::create_directory_symlink(fs::path(TALES_BINARY).parent_path(), project / "build/bin");
  fs::create_directories(dir / "home");
  ScopedEnv env;
  env.Unset("TALES");
  env.Set("HOME", (dir / "home").string());
  env.Unset("DISPLAY");
  env.Unset("WAYLAND_DISPLAY");

  // What new-book writes, to hold the guide's own version of the tale against.
  fs::copy(source / "content", dir / "fresh", fs::copy_options::recursive);
  ASSERT_EQ(
      RunProgram({TALES_BINARY, "new-book", "Fox", "--content", (dir / "fresh").string()}).exitCode,
      0);

  // The server runs until it is stopped; it is started on its own after the rest.
  std::string script = "cd \"$1\"\n";
  std::string menuRun;  // the output of the run that opens the tale from the menu
  std::vector<std::string> serve;
  for (const std::string& line : lines) {
    if (line.starts_with("tales serve ")) {
      ASSERT_TRUE(serve.empty()) << "one server step";
      serve = Words(std::regex_replace(line, std::regex("--port [0-9]+"), "--port 0"));
      ASSERT_NE(std::find(serve.begin(), serve.end(), "0"), serve.end()) << line;
      continue;
    }
    if (line.find("--serve-content") != std::string::npos && !OutputOf(line).empty())
      menuRun = OutputOf(line);
    script += line + "\n";
  }
  script += "pwd > \"$2\"\n";
  WriteFile(dir / "guide.sh", script);
  const ProgramResult run = RunProgram({"bash", "-euo", "pipefail", (dir / "guide.sh").string(),
                                        project.string(), (dir / "last-folder").string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  // What the guide says its steps leave behind.
  std::string last = ReadFile(dir / "last-folder");
  last.erase(last.find_last_not_of('\n') + 1);
  const fs::path work = last;
  EXPECT_FALSE(fs::exists(project / "my-content")) << "the work is done outside the project";
  for (const char* picture : {"fox.png", "pictures/page-1.png", "pictures/page-2.png",
                              "pictures/shelf.png", "pictures/fox-from-menu.png"})
    EXPECT_EQ(LoadPicture(work / picture).width, 1280) << picture;
  EXPECT_TRUE(fs::is_regular_file(work / "my-pack/catalog.json"));

  // The tale was opened from its cover on the menu, downloaded from the pack.
  ASSERT_FALSE(menuRun.empty()) << "no run from the menu with the packed tale";
  EXPECT_THAT(ReadFile(work / menuRun), ::testing::HasSubstr("\nFox successfully loaded.\n"));

  // The guide's tale keeps the control bar and every button that leads to it.
  const fs::path tale = work / "my-content/books/Fox/Fox.json";
  std::vector<std::string> kept = PathsNaming(tale, "ControlBar");
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> wayOut = PathsNaming(dir / "fresh/books/Fox/Fox.json", "ControlBar");
  ASSERT_FALSE(wayOut.empty());
  for (const std::string& path : wayOut)
    EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), path)) << path << " was dropped";

  // Its texts are read aloud: the packed tale carries their voices.
  std::vector<std::string> voices;
  for (const fs::directory_entry& file : fs::directory_iterator(work / "my-pack/addressables")) {
    if (!file.path().filename().string().starts_with("Fox-")) continue;
    auto archive = net::ZipReader::Open(file.path());
    ASSERT_TRUE(archive) << archive.error();
    for (const net::ZipEntry& entry : (*archive)->entries())
      if (entry.name.starts_with("voices/")) voices.push_back(entry.name);
  }
  EXPECT_FALSE(voices.empty()) << "no voices in the packed tale";

  ASSERT_FALSE(serve.empty()) << "the guide has no server step";
  // The guide's PATH, which leads to the project's program.
  serve[0] = (project / "build/bin" / serve[0]).string();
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
