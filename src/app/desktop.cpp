#include "app/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/data_layout.h"
#include "app/desktop_frames.h"
#include "app/desktop_pointer.h"
#include "app/headless.h"
#include "base/log.h"
#include "engine/share_sheet.h"
#include "render/renderer.h"
#include "render/screen_capture.h"
#include "services/prefs.h"
#include "shell/escape_key.h"
#include "shell/share_window.h"
#include "sound/sound.h"

namespace tales::app {
namespace {

constexpr const char* kWindowTitle = "Tales";
constexpr double kFrameSeconds = 1.0 / 60;
// A frame after a stall (a dragged window, a debugger) counts as this long at most.
constexpr double kLongestFrame = 0.1;
// After this many frames that looked the same the window waits on events between frames, up to
// the next timed wake of the engine, and at most kQuietLook: every-frame work that may change
// the picture of its own accord is looked at that often, and the first change brings back
// every frame.
constexpr int kQuietAfter = 30;
constexpr double kQuietLook = kLongestFrame;
// The window's own choice, kept with the preferences: 1 in full screen, 0 in a window.
constexpr const char* kFullScreenKey = "fullScreen";

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

class Video {
 public:
  Video() {
    // Touches are read as touches; the mouse events SDL would make of them come twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
  ~Video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;
};

class AudioDevice {
 public:
  AudioDevice() { OpenAudioDevice(); }
  ~AudioDevice() { CloseAudioDevice(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
};

class Window {
 public:
  // A window of WIDTHxHEIGHT, which full screen covers the display with until it is left.
  Window(int width, int height, bool fullScreen) {
    window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (window_ != nullptr) target_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (target_ == nullptr) {
      std::string problem = SDL_GetError();
      if (window_ != nullptr) SDL_DestroyWindow(window_);
      throw std::runtime_error("cannot open a window: " + problem);
    }
  }
  ~Window() {
    SDL_DestroyRenderer(target_);
    SDL_DestroyWindow(window_);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* window() const { return window_; }
  bool fullScreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }
  // Full screen at the display's own size, the picture letterboxed as in a resized window.
  bool SetFullScreen(bool on) {
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  }
  SDL_Renderer* target() const { return target_; }
  // Whether presenting waits for the display's refresh.
  bool synchronised() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(target_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  }
  // The layout in window units, where the mouse and touches are.
  Letterbox InputLayout(const ScreenInfo& design) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return Letterbox::Fit(design.width, design.height, width, height);
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* target_ = nullptr;
};

// F11 goes in and out of full screen, and the choice is kept for the next start.
void ToggleFullScreen(Window& window, PreferenceStore& prefs) {
  const bool on = !window.fullScreen();
  if (window.SetFullScreen(on)) {
    prefs.SetInt(kFullScreenKey, on ? 1 : 0);
    Log(on ? "Full screen." : "In a window.");
  } else {
    Log(std::string("Full screen cannot be changed: ") + SDL_GetError());
  }
}

// Reads the window's events into the engine; false once the person closed the window. `redraw`
// turns true when the window's picture was lost or its size changed.
bool ReadEvents(Window& window, Engine& engine, PointerFeed& pointer, bool& redraw) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window.window(), &width, &height);
  auto at = [&](float x, float y) {
    return Vec2{x * static_cast<float>(width), y * static_cast<float>(height)};
  };
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        return false;
      case SDL_KEYDOWN:
        // A key held down repeats; it counts once.
        if (event.key.repeat != 0) break;
        if (event.key.keysym.sym == SDLK_ESCAPE) AnswerEscape(engine);
        if (event.key.keysym.sym == SDLK_F11)
          ToggleFullScreen(window, engine.Service<PreferenceStore>());
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_RESTORED)
          redraw = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        redraw = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
          pointer.Press({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
          pointer.Release({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        break;
      case SDL_MOUSEMOTION:
        pointer.Move({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        break;
      case SDL_FINGERDOWN:
        pointer.PressFinger(event.tfinger.fingerId, at(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        pointer.MoveFinger(event.tfinger.fingerId, at(event.tfinger.x, event.tfinger.y));
        break;
      case SDL_FINGERUP:
        pointer.ReleaseFinger(event.tfinger.fingerId, at(event.tfinger.x, event.tfinger.y));
        break;
      default:
        break;
    }
  }
  return true;
}

int RunDesktop(const std::vector<std::string>& words, std::ostream& err) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  Arguments args(words, {"data-dir", "scene", "content", "serve-content", "size"}, {"fullscreen"});
  if (!args.positional().empty()) throw UsageError("unexpected " + args.positional().front());
  StartOptions options;
  if (auto dir = args.Value("data-dir")) options.dataDir = *dir;
  options.contentDir = args.Value("content").value_or(DefaultContentDir().string());
  if (!args.Value("content")) options.demoPack = OwnDataLayout().demoPack;
  options.scene = args.Value("scene");
  if (auto dir = args.Value("serve-content")) options.serveContent = *dir;
  options.realClock = std::make_shared<RealClock>(RealClock{
      [started] { return std::chrono::duration<double>(Clock::now() - started).count(); }});

  LogLinesTo log(err);
  Video video;
  AudioDevice audio;
  Application application(options);
  application.Start();
  Engine& engine = application.engine();
  auto [width, height] = args.Value("size") ? ParsePictureSize(*args.Value("size"))
                                            : std::pair(engine.screen.width, engine.screen.height);
  // The choice F11 made last, or before any, what the command line asks.
  const PreferenceStore& prefs = engine.Service<PreferenceStore>();
  const bool fullScreen =
      prefs.HasKey(kFullScreenKey) ? prefs.GetInt(kFullScreenKey) == 1 : args.Has("fullscreen");
  Window window(width, height, fullScreen);
  Renderer renderer(window.target());
  Log("The window is open" + std::string(fullScreen ? " in full screen" : "") + ".");
  PointerFeed pointer;
  // Pictures of the screen come from the window, and shared ones show in a window of our own.
  engine.Service<ScreenCapture>().SetReader(WindowScreenReader(renderer, window.target()));
  engine.Service<ShareSheet>().SetPresenter(
      [&engine, outside = SystemShareOutside()](const ShareRequest& request) {
        OpenShareWindow(engine, request, outside);
      });

  FramePresenter presenter(renderer, [&window] { SDL_RenderPresent(window.target()); });
  const bool synchronised = window.synchronised();
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  Clock::time_point last = Clock::now() - frame;
  Clock::time_point deadline = Clock::now();
  bool redraw = true;
  while (!engine.quitRequested()) {
    pointer.SetLayout(window.InputLayout(engine.screen));
    if (!ReadEvents(window, engine, pointer, redraw)) break;
    pointer.Report(engine.input());
    if (engine.sleepTimeout == kSleepTimeoutNever)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
    Clock::time_point now = Clock::now();
    engine.Step(std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame));
    last = now;
    bool presented = presenter.Show(engine, redraw);
    redraw = false;

    if (presenter.unchangedFrames() >= kQuietAfter) {
      // Nothing moves: the next event or timed wake, whichever comes first.
      double wait = std::min(engine.SecondsUntilDue(), kQuietLook);
      SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
      deadline = Clock::now();
    } else if (presented && synchronised) {
      // The present waited for the display.
      deadline = Clock::now();
    } else {
      // Absolute deadlines, so the time the frame took is not added to its wait; one that fell
      // a frame behind starts again from now.
      deadline += frame;
      now = Clock::now();
      if (deadline + frame < now) deadline = now;
      std::this_thread::sleep_until(deadline);
    }
  }
  engine.Service<PreferenceStore>().Save();
  return 0;
}

}  // namespace

int RunApp(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  if (std::find(words.begin(), words.end(), "--headless") != words.end())
    return RunHeadless(words, out, err);
  if (!HasDisplay()) {
    // A command line that cannot be used is reported before anything else is said.
    return ReportingErrors("run", err, [&] {
      // Without a window there is no full screen to start in.
      std::vector<std::string> headless = words;
      std::erase(headless, "--fullscreen");
      HeadlessArguments(headless);
      err << "tales run: no display (DISPLAY and WAYLAND_DISPLAY are unset), running headless\n";
      return RunHeadless(headless, out, err);
    });
  }
  return ReportingErrors("run", err, [&] { return RunDesktop(words, err); });
}

}  // namespace tales::app
