#pragma once
// Cookie boards written as scene files: cookies and targets drawn as labelled squares ("c2" is
// the plain cookie picture of number 2, "t2" the target picture), one flowchart whose blocks
// write their names into the journal, and a score label per board.

#include <string>
#include <vector>

#include "base/math.h"
#include "engine/engine.h"
#include "flowchart/flowchart.h"
#include "games/common/journal_block.h"

namespace tales::testing {

struct CookieSpec {
  Vec2 at;
  int pictures = 3;
  int blockNum = 1;
  bool hidden = false;  // starts inactive
};

struct TargetSpec {
  Vec2 at;
  int pictures = 3;
  float outerRing = 0;  // the side of a second, larger trigger box round the target; 0 for none
  bool hidden = false;
};

struct BoardSpec {
  std::string id = "a";  // prefixes the ids of the board's objects
  bool decorated = false;
  std::vector<CookieSpec> cookies;
  std::vector<TargetSpec> targets;
  bool hideCookieOnPoint = false;  // OnCompleteCorrect_<n> hides the cookie that scored
  bool returnHome = false;         // cookies go back to where a drag began
};

std::string BoardSceneJson(const std::vector<BoardSpec>& boards);

// The name of the sprite an object shows, "" without one.
std::string Shown(const GameObject& object);

}  // namespace tales::testing
