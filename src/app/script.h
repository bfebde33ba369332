#pragma once
// A headless script: actions a test or a tour plays between frames, one per line.
//
//   wait 30              30 frames          at 120           until frame 120
//   wait 1.5s            frames of 1.5 s    # a comment
//   call Menu Show [ARGUMENT...]             calls a method by name on an active object
//   tap Menu/Play                            taps a button
//   press X Y [screen]   drag X Y [screen]   release [X Y [screen]]
//   shot NAME                                a picture of the screen (needs a picture folder)
//   seed 7                                   seeds the engine's random numbers, so the draws
//                                            that follow are the same every run
//   key escape                               the Escape key, as the window answers it
//   await NAME           await no NAME       until an active object NAME exists, or no longer
//                                            does (downloads); these frames are not counted
//   await 60s NAME       await 60s no NAME   the same, giving up after 60 s of real time
//                                            rather than kDefaultAwaitSeconds
//
// Points are world points unless marked "screen" (pixels from the bottom-left corner).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "base/math.h"

namespace tales {
class Engine;
}

namespace tales::app {

// How long an "await" waits, in real time, unless its line says otherwise.
inline constexpr double kDefaultAwaitSeconds = 30;

// Names the script and the line: "tour.txt:4: no active object named Play".
class ScriptError : public DataError {
 public:
  using DataError::DataError;
};

class Script {
 public:
  // Throws ScriptError for the first line that cannot be read.
  static Script Parse(std::string_view text, std::string fileName);

  // Plays the actions due before frame `frame` (counted from 1) of `frameSeconds` each; throws
  // ScriptError for an action the scene cannot take.
  void PlayDue(Engine& engine, long long frame, double frameSeconds);
  bool finished() const { return next_ >= actions_.size(); }
  // Takes the pictures of "shot NAME" steps. NAME is a plain file name of letters, digits, '-',
  // '_' and '.', not starting with '.'.
  void SetShotHandler(std::function<void(const std::string& name)> handler) {
    shotHandler_ = std::move(handler);
  }
  // The line of the next action still to play.
  int nextLine() const;
  // Held by an "await" whose object is not there yet.
  bool awaiting() const { return awaiting_; }
  // The real time the held "await" may take, in seconds.
  double awaitSeconds() const;
  // Throws the ScriptError of the held "await" that ran out of time.
  [[noreturn]] void GiveUpAwait() const;
  // The line of the first "shot" step; 0 when there is none.
  int firstShotLine() const;

 private:
  enum class Kind {
    WaitFrames,
    WaitSeconds,
    AtFrame,
    Await,
    Call,
    Tap,
    Press,
    Drag,
    Release,
    Shot,
    Seed,
    EscapeKey
  };
  struct Action {
    int line = 0;
    Kind kind = Kind::WaitFrames;
    double amount = 0;   // frames or seconds; an await's limit in seconds; a seed
    std::string object;  // a name or path; the picture's name for a shot
    std::string method;
    std::string argument;
    bool hasArgument = false;
    bool hasPoint = false;
    bool screen = false;
    bool absent = false;  // "await no NAME"
    Vec2 point;
  };

  [[noreturn]] void Fail(const Action& action, const std::string& problem) const;
  void Play(Engine& engine, const Action& action);

  std::string fileName_;
  std::vector<Action> actions_;
  std::function<void(const std::string&)> shotHandler_;
  std::size_t next_ = 0;
  long long resumeFrame_ = 0;
  bool awaiting_ = false;
  Vec2 lastPoint_;
};

}  // namespace tales::app
