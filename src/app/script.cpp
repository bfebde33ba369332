/*
 * Reads a script into a list of actions and plays them against the engine between frames. Parse
 * checks the form and range of each line up front, so playing fails only on what the scene lacks.
 * PlayDue is meant to be called before each frame with rising frame numbers, and runs actions
 * until one has to wait. Timed waits do nothing but move resumeFrame_, whereas an "await" stays
 * the next action until its condition holds; awaitSeconds and GiveUpAwait read it from there.
 */
#include "app/script.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "app/numbers.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/type_registry.h"
#include "shell/escape_key.h"
#include "ui/camera.h"
#include "ui/pointer.h"

namespace tales::app {
namespace {

// Splits at any white space, so the '\r' of a Windows line end never sticks to the last word.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// The text after the first `count` words of a line, as written.
std::string Rest(const std::string& line, std::size_t count) {
  // Steps over `count` words in the line itself, because joining split words would lose the
  // spacing: for "call Menu Show a  b " and 3 this gives "a  b", with both inner spaces and
  // without the last one.
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    at = line.find_first_not_of(" \t", at);
    at = line.find_first_of(" \t", at);
    if (at == std::string::npos) return {};
  }
  at = line.find_first_not_of(" \t", at);
  if (at == std::string::npos) return {};
  std::size_t end = line.find_last_not_of(" \t\r");
  return line.substr(at, end - at + 1);
}

constexpr std::size_t kLongestShotName = 64;
constexpr double kLargestSeed = 2147483647;  // the engine takes an int

// With no slashes and no leading '.', a name cannot lead out of the folder the pictures go to. The
// cast is needed because std::isalnum is undefined for negative char values.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > kLongestShotName || name.front() == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
      return false;
  return true;
}

}  // namespace

Script Script::Parse(std::string_view text, std::string fileName) {
  Script script;
  script.fileName_ = std::move(fileName);
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counts blank and comment lines too, so messages give the line number an editor shows.
    ++number;
    // A line that begins with "call" keeps its '#', since the argument may contain one: "call Menu
    // Show #3" passes "#3".
    if (auto hash = line.find('#'); hash != std::string::npos && line.find("call") != 0)
      line.erase(hash);
    auto words = Words(line);
    if (words.empty()) continue;
    Action action;
    action.line = number;
    // Never returns, because Script::Fail throws. The code below relies on this when it reads
    // *value right after a failed test.
    auto fail = [&](const std::string& problem) { script.Fail(action, problem); };
    const std::string& verb = words[0];
    // A missing word fails like an unreadable one. Words are counted from 1 in the message, so a
    // bad Y in "press 5 x" is word 3.
    auto number_at = [&](std::size_t i) {
      auto value =
          i < words.size() ? ReadNumber(words[i], -kFarthestPoint, kFarthestPoint) : std::nullopt;
      if (!value)
        fail(verb + ": expected a number from " + ShowNumber(-kFarthestPoint) + " to " +
             ShowNumber(kFarthestPoint) + " as word " + std::to_string(i + 1));
      return *value;
    };
    // Accepts no point at all, X Y, or X Y screen. No point is right only for "release", so
    // "press" and "drag" test hasPoint afterwards.
    auto point = [&](std::size_t first) {
      if (words.size() == first) return;
      if (words.size() != first + 2 && !(words.size() == first + 3 && words[first + 2] == "screen"))
        fail(verb + ": expected X Y [screen]");
      action.hasPoint = true;
      action.point = {static_cast<float>(number_at(first)),
                      static_cast<float>(number_at(first + 1))};
      action.screen = words.size() == first + 3;
    };
    if (verb == "wait" && words.size() == 2) {
      std::string amount = words[1];
      // A final 's' decides the unit: "1.5s" is 1.5 seconds and "30" is 30 frames. The letter has
      // to go before the number is read.
      action.kind = amount.ends_with('s') ? Kind::WaitSeconds : Kind::WaitFrames;
      if (action.kind == Kind::WaitSeconds) amount.pop_back();
      auto most = action.kind == Kind::WaitSeconds ? kLongestWaitSeconds : kMostFrames;
      auto value = ReadNumber(amount, 0, most);
      if (!value)
        fail("wait: expected a number of frames or seconds such as 30 or 1.5s, at most " +
             ShowNumber(kMostFrames) + " frames or " + ShowNumber(kLongestWaitSeconds) +
             " seconds");
      action.amount = *value;
    } else if (verb == "at" && words.size() == 2) {
      action.kind = Kind::AtFrame;
      auto value = ReadNumber(words[1], 0, kMostFrames);
      if (!value) fail("at: expected a frame number from 0 to " + ShowNumber(kMostFrames));
      action.amount = *value;
    } else if (verb == "call" && words.size() >= 3) {
      action.kind = Kind::Call;
      action.object = words[1];
      action.method = words[2];
      action.argument = Rest(line, 3);
      action.hasArgument = words.size() > 3;
    } else if (verb == "await" && words.size() >= 2) {
      action.kind = Kind::Await;
      action.amount = kDefaultAwaitSeconds;
      std::size_t name = 1;
      // A word ending in 's' is a time limit only if another word follows, so "await Clouds" still
      // waits for an object named Clouds.
      if (words.size() >= 3 && words[1].ends_with('s') && words[1] != "s") {
        auto limit = ReadNumber(std::string_view(words[1]).substr(0, words[1].size() - 1), 0,
                                kLongestWaitSeconds);
        if (!limit)
          fail("await: expected a time limit such as 60s, at most " +
               ShowNumber(kLongestWaitSeconds) + " seconds");
        action.amount = *limit;
        name = 2;
      }
      // "no" negates only when exactly one word follows it. "await no" by itself waits for an
      // object named "no".
      action.absent = words.size() == name + 2 && words[name] == "no";
      if (words.size() != name + (action.absent ? 2 : 1))
        fail("await: expected [60s] NAME or [60s] no NAME");
      action.object = words.back();
    } else if (verb == "tap" && words.size() == 2) {
      action.kind = Kind::Tap;
      action.object = words[1];
    } else if (verb == "press" || verb == "drag") {
      action.kind = verb == "press" ? Kind::Press : Kind::Drag;
      point(1);
      if (!action.hasPoint) fail(verb + ": expected X Y [screen]");
    } else if (verb == "shot" && words.size() == 2) {
      action.kind = Kind::Shot;
      action.object = words[1];
      if (!IsPlainFileName(action.object))
        fail("shot: the name must be up to " + std::to_string(kLongestShotName) +
             " letters, digits, '-', '_' or '.', not starting with '.'");
    } else if (verb == "seed" && words.size() == 2) {
      action.kind = Kind::Seed;
      auto value = ReadNumber(words[1], 0, kLargestSeed);
      // ReadNumber also takes fractions, so 1.5 has to be refused here. What passes fits an int,
      // and the cast in Play loses nothing.
      if (!value || std::floor(*value) != *value)
        fail("seed: expected a whole number from 0 to " + ShowNumber(kLargestSeed));
      action.amount = *value;
    } else if (verb == "key" && words.size() == 2 && words[1] == "escape") {
      action.kind = Kind::EscapeKey;
    } else if (verb == "release") {
      action.kind = Kind::Release;
      point(1);
    } else {
      // Known verbs with the wrong number of words end up here as well, such as "tap" without a
      // name.
      fail("cannot read \"" + Rest(line, 0) + "\"");
    }
    script.actions_.push_back(std::move(action));
  }
  return script;
}

int Script::nextLine() const {
  return finished() ? 0 : actions_[next_].line;
}

void Script::Fail(const Action& action, const std::string& problem) const {
  throw ScriptError(fileName_ + ":" + std::to_string(action.line) + ": " + problem);
}

double Script::awaitSeconds() const {
  return awaiting_ ? actions_[next_].amount : 0;
}

// Call this only while awaiting() is true: it takes the action at next_ to be the held "await".
void Script::GiveUpAwait() const {
  const Action& action = actions_[next_];
  Fail(action, action.object +
                   (action.absent ? " was still there after " : " did not appear within ") +
                   ShowNumber(action.amount) + " s");
}

int Script::firstShotLine() const {
  for (const Action& action : actions_)
    if (action.kind == Kind::Shot) return action.line;
  return 0;
}

void Script::PlayDue(Engine& engine, long long frame, double frameSeconds) {
  awaiting_ = false;
  while (!finished() && frame >= resumeFrame_) {
    // Holds when "the object is missing" differs from "it should be missing": NAME holds while
    // nothing is found, "no NAME" while something is. next_ does not move, so the next call tests
    // the same action again.
    if (const Action& due = actions_[next_];
        due.kind == Kind::Await && (engine.Find(due.object) == nullptr) != due.absent) {
      awaiting_ = true;
      return;
    }
    // Advances before playing, so an action that throws is not played a second time.
    const Action& action = actions_[next_++];
    switch (action.kind) {
      case Kind::WaitFrames:
        // Counted from the current frame: "wait 30" reached at frame 1 resumes at frame 31, and
        // "wait 0" goes on at once.
        resumeFrame_ = frame + static_cast<long long>(action.amount);
        break;
      case Kind::WaitSeconds:
        // Rounds up to whole frames: 1.5 s in frames of 0.4 s is 3.75, so 4 frames. Taking off
        // 1e-9 keeps a rounding error such as 90.0000000000001 from costing a 91st frame.
        // frameSeconds must be above zero.
        resumeFrame_ =
            frame + static_cast<long long>(std::ceil(action.amount / frameSeconds - 1e-9));
        break;
      case Kind::AtFrame:
        // An absolute frame. If it has already passed, the loop simply carries on.
        resumeFrame_ = static_cast<long long>(action.amount);
        break;
      default:
        Play(engine, action);
    }
  }
}

void Script::Play(Engine& engine, const Action& action) {
  auto findObject = [&]() -> GameObject& {
    GameObject* object = engine.Find(action.object);
    if (object == nullptr) Fail(action, "no active object named " + action.object);
    return *object;
  };
  // Without a point of its own, a "release" happens where the last press or drag was. World points
  // are converted when played and not when parsed, so they follow the camera as it is at that
  // moment.
  auto screenPoint = [&]() {
    if (!action.hasPoint) return lastPoint_;
    if (action.screen) return action.point;
    Camera* camera = Camera::main(engine);
    if (camera == nullptr) Fail(action, "a world point needs a camera in the scene");
    return camera->WorldToScreenPoint({action.point.x, action.point.y, 0});
  };
  switch (action.kind) {
    case Kind::Call: {
      GameObject& object = findObject();
      // Looks for the method before sending, so a misspelt name stops the script with its line
      // number.
      bool answered = false;
      for (const auto& c : object.components())
        answered |= c->type().FindMethod(action.method) != nullptr;
      if (!answered)
        Fail(action, "no component of " + action.object + " has a method " + action.method);
      object.SendMessage(action.method,
                         action.hasArgument ? std::optional(action.argument) : std::nullopt);
      break;
    }
    case Kind::Tap:
      TapObject(findObject());
      break;
    case Kind::Press:
    case Kind::Drag:
      lastPoint_ = screenPoint();
      // Press and drag are the same report, pointer down at a point; a drag is one more report at
      // a new place.
      engine.input().Report(true, lastPoint_);
      break;
    case Kind::Release:
      lastPoint_ = screenPoint();
      engine.input().Report(false, lastPoint_);
      break;
    case Kind::Shot:
      // Without a handler the step does nothing. firstShotLine lets a caller find out beforehand
      // that one is needed.
      if (shotHandler_) shotHandler_(action.object);
      break;
    case Kind::Seed:
      engine.Service<Random>().InitState(static_cast<int>(action.amount));
      break;
    case Kind::EscapeKey:
      AnswerEscape(engine);
      break;
    // An "await" whose condition has been met arrives here and needs nothing more; PlayDue handles
    // the timed waits itself.
    default:
      break;
  }
}

}  // namespace tales::app
