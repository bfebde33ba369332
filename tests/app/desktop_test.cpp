#include "app/desktop.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/desktop_pointer.h"
#include "platform/log.h"
#include "platform/platform_types.h"
#include "platform/prefs.h"
#include "platform/type_registry.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tales::app {
namespace {

using tales::testing::ReadFile;
using tales::testing::ScopedEnv;
using tales::testing::TempDir;
using tales::testing::WriteFile;
using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

TEST(PointerFeed, ChangesReachTheEngineOneAFrameAtTheirScreenPoints) {
  PointerFeed feed;
  // A 640x480 window shows the 1280x720 design at half size between bars of 60.
  feed.SetLayout(Letterbox::Fit(1280, 720, 640, 480));
  PointerInput input;
  auto frame = [&] {
    feed.Report(input);
    input.BeginFrame();
  };
  feed.Press({320, 240});
  feed.Release({330, 240});  // in the same frame as the press
  frame();
  EXPECT_TRUE(input.pressedThisFrame());
  EXPECT_EQ(input.screenPosition(), (Vec2{640, 360}));
  frame();
  EXPECT_TRUE(input.releasedThisFrame());
  EXPECT_EQ(input.screenPosition(), (Vec2{660, 360}));
  feed.Move({0, 60});
  frame();
  EXPECT_FALSE(input.held());
  EXPECT_EQ(input.screenPosition(), (Vec2{0, 720}));
}

TEST(Desktop, WithoutADisplayItRunsHeadless) {
  TempDir dir;
  WriteFile(dir / "content/settings.json", R"({"firstScene": "Empty"})");
  WriteFile(dir / "content/scenes/Empty.json", R"({"objects": []})");
  ScopedEnv env;
  env.Unset("DISPLAY");
  env.Unset("WAYLAND_DISPLAY");
  RegisterPlatformTypes();
  std::ostringstream out, err;
  EXPECT_EQ(RunApp({"--frames", "2", "--content", (dir / "content").string(), "--data-dir",
                    (dir / "data").string()},
                   out, err),
            0);
  EXPECT_EQ(err.str(),
            "tales run: no display (DISPLAY and WAYLAND_DISPLAY are unset), running headless\n");
}

// Runs a program without a shell; its standard output, or nullopt when it failed.
std::optional<std::string> Output(std::vector<std::string> words) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  for (auto& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t got; spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

bool OnPath(const std::string& program) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');)
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// A virtual X server on a display number it picks itself.
class Xvfb {
 public:
  explicit Xvfb(const std::filesystem::path& log) {
    std::string logFile = log.string();
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    std::vector<std::string> words = {"Xvfb",      "-displayfd", std::to_string(pipeFds[1]),
                                      "-screen",   "0",          "1280x800x24",
                                      "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    pollfd ready{pipeFds[0], POLLIN, 0};
    char buffer[32] = {};
    if (pid_ > 0 && poll(&ready, 1, 10000) == 1 && read(pipeFds[0], buffer, sizeof buffer - 1) > 0)
      display_ = ":" + std::string(buffer, std::strcspn(buffer, "\n"));
    close(pipeFds[0]);
  }
  ~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Stores a preference when its button is tapped.
class Keeper : public Component {
 public:
  static void Describe(TypeBuilder<Keeper>& type) { type.Method("Accept", &Keeper::Accept); }
  void Accept() {
    Prefs().SetString("accepted", "yes");
    Log("accepted");
  }
};

TEST(Desktop, AClickOnAButtonInTheWindowRunsItsActionAndEscapeSavesAndQuits) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb (Debian's xvfb) is not installed";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is needed to click in the window";
  TempDir dir;
  Xvfb x(dir / "xvfb.log");
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start\n" << ReadFile(dir / "xvfb.log");
  ScopedEnv env;
  env.Set("DISPLAY", x.display());
  env.Unset("WAYLAND_DISPLAY");
  env.Set("SDL_AUDIODRIVER", "dummy");

  WriteFile(dir / "content/settings.json", R"({"firstScene": "Policy"})");
  // The button is off the centre both ways, so a mirrored or unscaled click misses it.
  WriteFile(dir / "content/scenes/Policy.json", R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Keeper", "components": [{"type": "DesktopTestKeeper"}]},
    {"name": "Accept", "position": [3, 2], "components": [
      {"type": "Image", "size": [2, 1], "color": "#30c030"},
      {"type": "Button", "onClick": [{"target": "Keeper", "method": "Accept"}]}]}]})");
  auto prefsFile = dir / "data/config/prefs.json";

  RegisterPlatformTypes();
  TypeRegistry::Global().Register<Keeper>("DesktopTestKeeper");
  // The window runs in a child, so a window that never closes cannot hang the tests.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ofstream log(dir / "desktop.log");
    log << std::unitbuf;  // the test reads the log while the window is open
    int status = RunApp({"--size", "640x360", "--content", (dir / "content").string(), "--data-dir",
                         (dir / "data").string()},
                        log, log);
    log.flush();
    // Leaves without the store's own save at its end: the file shows the front end's.
    _exit(status);
  }

  std::string window;
  for (auto deadline = Clock::now() + std::chrono::seconds(30);
       window.empty() && Clock::now() < deadline;) {
    if (waitpid(child, nullptr, WNOHANG) == child) FAIL() << ReadFile(dir / "desktop.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto found = Output({"xdotool", "search", "--onlyvisible", "--name", "^Tales$"});
    if (found) window = found->substr(0, found->find('\n'));
  }
  // The 640x360 window shows the design at half size; (3, 2) is design point (856, 504),
  // 108 pixels below the window's top.
  // A window just mapped may miss a click on a busy machine, so it clicks until one lands.
  bool clicked = false;
  for (auto deadline = Clock::now() + std::chrono::seconds(15);
       !window.empty() && !clicked && Clock::now() < deadline;) {
    Output({"xdotool", "mousemove", "--window", window, "428", "108", "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    clicked = ReadFile(dir / "desktop.log").find("accepted") != std::string::npos;
  }
  bool escaped =
      !window.empty() && Output({"xdotool", "windowfocus", "--sync", window, "key", "Escape"});

  int status = -1;
  for (auto deadline = Clock::now() + std::chrono::seconds(20); Clock::now() < deadline;) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (status == -1) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  ASSERT_FALSE(window.empty()) << "no window appeared on " << x.display() << "\n"
                               << ReadFile(dir / "desktop.log") << ReadFile(dir / "xvfb.log");
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(escaped);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir / "desktop.log");
  ASSERT_TRUE(std::filesystem::exists(prefsFile)) << ReadFile(dir / "desktop.log");
  EXPECT_THAT(ReadFile(prefsFile), HasSubstr(R"("accepted": "yes")"))
      << ReadFile(dir / "desktop.log");
}

}  // namespace
}  // namespace tales::app
