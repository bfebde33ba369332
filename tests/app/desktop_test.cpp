#include "app/desktop.h"

#include <SDL.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/application.h"
#include "app/desktop_frames.h"
#include "app/desktop_pointer.h"
#include "app/engine_types.h"
#include "base/log.h"
#include "engine/engine.h"
#include "engine/type_registry.h"
#include "render/renderer.h"
#include "render/screen_capture.h"
#include "services/prefs.h"
#include "support/hang_guard.h"
#include "support/program.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/widgets.h"

extern char** environ;

namespace tales::app {
namespace {

using tales::testing::HasProgram;
using tales::testing::ProgramResult;
using tales::testing::ReadFile;
using tales::testing::RunProgram;
using tales::testing::ScopedEnv;
using tales::testing::TempDir;
using tales::testing::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;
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

TEST(PointerFeed, EachFingerIsAPointerOfItsOwnAndTheFirstIsThePrimary) {
  PointerFeed feed;
  feed.SetLayout(Letterbox::Fit(1280, 720, 1280, 720));
  PointerInput input;
  auto frame = [&] {
    feed.Report(input);
    input.BeginFrame();
  };
  auto ids = [&] {
    std::vector<PointerId> held;
    for (const Pointer& p : input.pointers())
      if (p.held()) held.push_back(p.id);
    return held;
  };
  feed.PressFinger(70, {10, 10});
  feed.PressFinger(90, {20, 20});
  frame();
  EXPECT_THAT(ids(), ::testing::ElementsAre(0, 1));
  EXPECT_TRUE(input.pressedThisFrame());
  feed.MoveFinger(90, {30, 40});
  feed.ReleaseFinger(70, {10, 10});
  feed.PressFinger(110, {50, 50});  // another finger is still down: not the primary
  frame();
  EXPECT_TRUE(input.releasedThisFrame());
  EXPECT_THAT(ids(), ::testing::ElementsAre(1, 2));
  EXPECT_EQ(input.pointers()[1].screenPosition, (Vec2{30, 680}));  // y counts up on the screen
  feed.ReleaseFinger(90, {30, 40});
  feed.ReleaseFinger(110, {50, 50});
  frame();
  frame();
  EXPECT_EQ(input.pointers().size(), 1u);  // lifted fingers are gone, the primary stays
  feed.PressFinger(130, {60, 60});
  frame();
  EXPECT_THAT(ids(), ::testing::ElementsAre(0));
}

TEST(Desktop, WithoutADisplayItRunsHeadless) {
  TempDir dir;
  WriteFile(dir / "content/settings.json", R"({"firstScene": "Empty"})");
  WriteFile(dir / "content/scenes/Empty.json", R"({"objects": []})");
  ScopedEnv env;
  env.Unset("DISPLAY");
  env.Unset("WAYLAND_DISPLAY");
  RegisterEngineTypes();
  std::ostringstream out, err;
  EXPECT_EQ(RunApp({"--frames", "2", "--content", (dir / "content").string(), "--data-dir",
                    (dir / "data").string()},
                   out, err),
            0);
  EXPECT_EQ(err.str(),
            "tales run: no display (DISPLAY and WAYLAND_DISPLAY are unset), running headless\n");
  // The desktop entry's command line too: without a window there is no full screen to refuse.
  err.str("");
  EXPECT_EQ(RunApp({"--fullscreen", "--frames", "2", "--content", (dir / "content").string(),
                    "--data-dir", (dir / "data").string()},
                   out, err),
            0)
      << err.str();
}

// The standard output of a program, or nullopt when it failed.
std::optional<std::string> Output(const std::vector<std::string>& words) {
  ProgramResult result = RunProgram(words);
  if (result.exitCode != 0) return std::nullopt;
  return result.out;
}

// A virtual X server on the display number it is given.
class Xvfb {
 public:
  Xvfb(int number, const std::filesystem::path& log) : display_(":" + std::to_string(number)) {
    std::string logFile = log.string();
    std::vector<std::string> words = {"Xvfb",        display_,    "-screen", "0",
                                      "1280x800x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // Whether the server answers on its display (which DISPLAY must name); false once it gave up.
  bool Answers() {
    for (auto deadline = Clock::now() + testing::kHangGuard; pid_ > 0 && Clock::now() < deadline;) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_)
        pid_ = -1;
      else if (Output({"xdotool", "getdisplaygeometry"}))
        return true;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A server the environment's DISPLAY names, or nullptr when none answered.
std::unique_ptr<Xvfb> StartXvfb(const TempDir& dir, ScopedEnv& env) {
  // A display number of this process's own, so test programs started together do not race for
  // one; a number another server holds makes the new one give up, and the next is tried.
  int first = 100 + static_cast<int>(getpid() % 2000) * 8;
  std::unique_ptr<Xvfb> x;
  for (int attempt = 0; attempt < 8 && !x; ++attempt) {
    x = std::make_unique<Xvfb>(first + attempt, dir / "xvfb.log");
    env.Set("DISPLAY", x->display());
    if (!x->Answers()) x.reset();
  }
  env.Unset("WAYLAND_DISPLAY");
  env.Set("SDL_AUDIODRIVER", "dummy");
  return x;
}

// Stores a preference when its button is tapped.
class Keeper : public Component {
 public:
  static void Describe(TypeBuilder<Keeper>& type) { type.Method("Accept", &Keeper::Accept); }
  void Accept() {
    engine().Service<PreferenceStore>().SetString("accepted", "yes");
    Log("accepted");
  }
};

TEST(Desktop, AClickRunsAButtonEscapeAsksBeforeQuittingAndF11IsKept) {
  if (!HasProgram("Xvfb")) GTEST_SKIP() << "Xvfb (Debian's xvfb) is not installed";
  ASSERT_TRUE(HasProgram("xdotool")) << "xdotool is needed to click in the window";
  TempDir dir;
  ScopedEnv env;
  std::unique_ptr<Xvfb> x = StartXvfb(dir, env);
  ASSERT_TRUE(x) << "Xvfb did not start\n" << ReadFile(dir / "xvfb.log");

  WriteFile(dir / "content/settings.json", R"({"firstScene": "Policy"})");
  // The button is off the centre both ways, so a mirrored or unscaled click misses it.
  WriteFile(dir / "content/scenes/Policy.json", R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Keeper", "components": [{"type": "DesktopTestKeeper"}]},
    {"name": "Accept", "position": [3, 2], "components": [
      {"type": "Image", "size": [2, 1], "color": "#30c030"},
      {"type": "Button", "onClick": [{"target": "Keeper", "method": "Accept"}]}]}]})");
  auto prefsFile = dir / "data/config/prefs.json";
  RegisterEngineTypes();
  TypeRegistry::Global().Register<Keeper>("DesktopTestKeeper");

  // One start of the window: the keys pressed in it, then "Leave" clicked until it has quit,
  // or else the window closed as the desktop closes it at logout (SIGTERM, which SDL turns into
  // the same quit event as the close button). Without a window manager full screen has no
  // size of its own, so no click follows F11.
  struct Start {
    // Each key, and the log line that shows the window took it (none: go straight on).
    std::vector<std::pair<std::string, std::string>> keys;
    bool clickAccept = false;
    bool leave = false;
    int status = -1;
    bool found = false, clicked = false, stillOpen = false;
  };
  auto play = [&](Start& start) {
    // The window runs in a child, so a window that never closes cannot hang the tests.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::ofstream log(dir / "desktop.log");
      log << std::unitbuf;  // the test reads the log while the window is open
      int status = RunApp({"--size", "640x360", "--content", (dir / "content").string(),
                           "--data-dir", (dir / "data").string()},
                          log, log);
      log.flush();
      // Leaves without the store's own save at its end: the file shows the front end's.
      _exit(status);
    }
    // The window SDL settles on is open once the log says so; one it made on the way may show
    // for a moment before.
    std::string window;
    auto logSays = [&](const char* line) {
      return ReadFile(dir / "desktop.log").find(line) != std::string::npos;
    };
    for (auto deadline = Clock::now() + testing::kHangGuard;
         window.empty() && Clock::now() < deadline;) {
      if (waitpid(child, &start.status, WNOHANG) == child) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!logSays("The window is open")) continue;
      auto found = Output({"xdotool", "search", "--onlyvisible", "--name", "^Tales$"});
      if (found) window = found->substr(0, found->find('\n'));
    }
    start.found = !window.empty();
    // The 640x360 window shows the design at half size; (3, 2) is design point (856, 504),
    // 108 pixels below the window's top. A window just mapped may miss a click on a busy
    // machine, so it clicks until one lands.
    for (auto deadline = Clock::now() + testing::kHangGuard;
         start.clickAccept && start.found && !start.clicked && Clock::now() < deadline;) {
      Output({"xdotool", "mousemove", "--window", window, "428", "108", "click", "1"});
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      start.clicked = ReadFile(dir / "desktop.log").find("accepted") != std::string::npos;
    }
    // Each key until the window answers it, or ends.
    for (const auto& [key, answer] : start.keys) {
      if (!start.found) break;
      Output({"xdotool", "windowfocus", "--sync", window, "key", key});
      for (auto deadline = Clock::now() + testing::kHangGuard;
           !answer.empty() && !logSays(answer.c_str()) && Clock::now() < deadline;) {
        if (waitpid(child, &start.status, WNOHANG) == child) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    // Escape only asks: with its question open the window is still there.
    start.stillOpen = waitpid(child, &start.status, WNOHANG) == 0;
    if (!start.leave) kill(child, SIGTERM);
    // "Leave" is at (-2.5, -1) of the question: window pixel (230, 216).
    for (auto deadline = Clock::now() + testing::kHangGuard;
         start.found && Clock::now() < deadline;) {
      if (!start.leave) {
        if (waitpid(child, &start.status, 0) == child) return;
        break;
      }
      Output({"xdotool", "mousemove", "--window", window, "230", "216", "click", "1"});
      if (waitpid(child, &start.status, WNOHANG) == child) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    if (waitpid(child, &start.status, WNOHANG) != child) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      start.status = -1;
    }
  };

  Start first{
      .keys = {{"Escape", "The quit question is open."}}, .clickAccept = true, .leave = true};
  play(first);
  ASSERT_TRUE(first.found) << "no window appeared on " << x->display() << "\n"
                           << ReadFile(dir / "desktop.log") << ReadFile(dir / "xvfb.log");
  EXPECT_TRUE(first.clicked);
  EXPECT_TRUE(first.stillOpen) << "Escape quit without asking";
  ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0)
      << ReadFile(dir / "desktop.log");
  ASSERT_TRUE(std::filesystem::exists(prefsFile)) << ReadFile(dir / "desktop.log");
  EXPECT_THAT(ReadFile(prefsFile), HasSubstr(R"("accepted": "yes")"));
  EXPECT_THAT(ReadFile(prefsFile), Not(HasSubstr("fullScreen")));

  // F11 goes to full screen and closing keeps it; the next start is in full screen, so F11
  // leaves it.
  for (int kept : {1, 0}) {
    Start start{.keys = {{"F11", kept == 1 ? "Full screen." : "In a window."}}};
    play(start);
    ASSERT_TRUE(start.found) << ReadFile(dir / "desktop.log");
    EXPECT_EQ(ReadFile(dir / "desktop.log").find("The window is open in full screen.") !=
                  std::string::npos,
              kept == 0);
    ASSERT_TRUE(WIFEXITED(start.status) && WEXITSTATUS(start.status) == 0)
        << ReadFile(dir / "desktop.log");
    EXPECT_THAT(ReadFile(prefsFile), HasSubstr("\"fullScreen\": " + std::to_string(kept)));
    EXPECT_THAT(ReadFile(prefsFile), HasSubstr(R"("accepted": "yes")"));
  }
}

// Turns its object's image red when its button is tapped.
class Reddener : public Component {
 public:
  static void Describe(TypeBuilder<Reddener>& type) { type.Method("Turn", &Reddener::Turn); }
  void Turn() { gameObject().GetComponent<Image>()->color = {1, 0, 0, 1}; }
};

// A real window on a virtual display, its frames shown through a presenter that counts them.
class WindowFrames {
 public:
  WindowFrames(Engine& engine, int width, int height) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("Frames", 0, 0, width, height, 0);
    if (window_ != nullptr) target_ = SDL_CreateRenderer(window_, -1, 0);
    if (target_ == nullptr) return;
    renderer_ = std::make_unique<Renderer>(target_);
    presenter_ =
        std::make_unique<FramePresenter>(*renderer_, [this] { SDL_RenderPresent(target_); });
    pointer_.SetLayout(Letterbox::Fit(engine.screen.width, engine.screen.height, width, height));
  }
  ~WindowFrames() {
    presenter_.reset();
    renderer_.reset();
    if (target_ != nullptr) SDL_DestroyRenderer(target_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  WindowFrames(const WindowFrames&) = delete;
  WindowFrames& operator=(const WindowFrames&) = delete;

  bool open() const { return presenter_ != nullptr; }
  PointerFeed& pointer() { return pointer_; }
  Renderer& renderer() { return *renderer_; }
  SDL_Renderer* target() { return target_; }
  const FramePresenter& presenter() const { return *presenter_; }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      pointer_.Report(engine_.input());
      engine_.Step(1.0 / 60);
      presenter_->Show(engine_, false);
    }
  }
  // The colour of a window pixel as the last present left it.
  std::uint32_t PixelAt(int x, int y) const {
    SDL_Rect one{x, y, 1, 1};
    std::uint32_t pixel = 0;
    SDL_RenderReadPixels(target_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel;
  }

 private:
  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* target_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<FramePresenter> presenter_;
  PointerFeed pointer_;
};

TEST(DesktopFrames, AStillMenuIsPresentedOnceAndATapPresentsWhatItChanged) {
  if (!HasProgram("Xvfb")) GTEST_SKIP() << "Xvfb (Debian's xvfb) is not installed";
  TempDir dir;
  ScopedEnv env;
  std::unique_ptr<Xvfb> x = StartXvfb(dir, env);
  ASSERT_TRUE(x) << "Xvfb did not start\n" << ReadFile(dir / "xvfb.log");
  WriteFile(dir / "content/settings.json", R"({"firstScene": "Menu"})");
  WriteFile(dir / "content/scenes/Menu.json", R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Title", "position": [0, 3], "components": [
      {"type": "Text", "text": "Tales", "size": [6, 1.5], "fontSize": 60}]},
    {"name": "Play", "position": [3, 2], "components": [
      {"type": "Image", "size": [2, 1], "color": "#30c030"},
      {"type": "Button", "onClick": [{"target": "Play", "method": "Turn"}]},
      {"type": "DesktopTestReddener"}]}]})");
  RegisterEngineTypes();
  TypeRegistry::Global().Register<Reddener>("DesktopTestReddener");
  // The window runs in a child that leaves without SDL's own ending, whose display libraries
  // keep some memory to the end; the child writes what it saw for the test to check.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ofstream report(dir / "report.txt");
    report << std::unitbuf;
    StartOptions options;
    options.dataDir = dir / "data";
    options.contentDir = dir / "content";
    Application application(options);
    application.Start();
    Engine& engine = application.engine();
    WindowFrames frames(engine, 640, 360);
    if (!frames.open()) {
      report << "no window: " << SDL_GetError() << "\n";
      _exit(1);
    }
    frames.Run(120);
    // (3, 2) is window pixel (428, 108) at half size.
    report << frames.presenter().presented() << " " << frames.presenter().unchangedFrames() << " "
           << frames.PixelAt(428, 108) << " ";
    frames.pointer().Press({428, 108});
    frames.Run(2);
    frames.pointer().Release({428, 108});
    frames.Run(10);
    report << frames.presenter().presented() << " " << frames.PixelAt(428, 108) << std::endl;
    _exit(0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir / "report.txt");
  std::istringstream report(ReadFile(dir / "report.txt"));
  std::int64_t stillPresented = 0, unchanged = 0, tapPresented = 0;
  std::uint32_t before = 0, after = 0;
  report >> stillPresented >> unchanged >> before >> tapPresented >> after;
  EXPECT_LE(stillPresented, 2);
  EXPECT_GE(unchanged, 100);
  EXPECT_GT(tapPresented, stillPresented);
  EXPECT_NE(after, before);
  EXPECT_EQ(after, 0xffff0000u);
}

// A picture of the screen taken in the window: the window's own size, read back from what it
// draws, as the desktop sets the capture service up.
TEST(DesktopFrames, TheScreenCaptureReadsTheWindowAtItsOwnSize) {
  if (!HasProgram("Xvfb")) GTEST_SKIP() << "Xvfb (Debian's xvfb) is not installed";
  TempDir dir;
  ScopedEnv env;
  std::unique_ptr<Xvfb> x = StartXvfb(dir, env);
  ASSERT_TRUE(x) << "Xvfb did not start\n" << ReadFile(dir / "xvfb.log");
  WriteFile(dir / "content/settings.json", R"({"firstScene": "Menu"})");
  WriteFile(dir / "content/scenes/Menu.json", R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Play", "position": [3, 2], "components": [
      {"type": "Image", "size": [2, 1], "color": "#30c030"}]}]})");
  RegisterEngineTypes();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ofstream report(dir / "report.txt");
    StartOptions options;
    options.dataDir = dir / "data";
    options.contentDir = dir / "content";
    Application application(options);
    application.Start();
    Engine& engine = application.engine();
    WindowFrames frames(engine, 640, 360);
    if (!frames.open()) {
      report << "no window: " << SDL_GetError() << std::endl;
      _exit(1);
    }
    ScreenCapture& capture = engine.Service<ScreenCapture>();
    capture.SetReader(WindowScreenReader(frames.renderer(), frames.target()));
    frames.Run(3);
    const Result<RgbPicture> picture = capture.ReadScreen(engine);
    if (!picture) {
      report << "no picture: " << picture.error() << std::endl;
      _exit(1);
    }
    // (3, 2) is window pixel (428, 108) at half size.
    const std::uint8_t* at = picture->pixels.data() + (108 * picture->width + 428) * 3;
    report << picture->width << " " << picture->height << " " << picture->pixels.size() << " "
           << int{at[0]} << " " << int{at[1]} << " " << int{at[2]} << std::endl;
    _exit(0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir / "report.txt");
  std::istringstream report(ReadFile(dir / "report.txt"));
  int width = 0, height = 0, r = 0, g = 0, b = 0;
  std::size_t bytes = 0;
  report >> width >> height >> bytes >> r >> g >> b;
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 360);
  EXPECT_EQ(bytes, 640u * 360u * 3u);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0x30, 0xc0, 0x30}));
}

}  // namespace
}  // namespace tales::app
