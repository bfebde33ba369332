#pragma once
// A counting game made for one test: ten monsters numbered 0 to 9 in eggs of plain boxes, ten
// places, a board of ten draggable plates in two rows, the demo book's sounds, a flowchart whose
// "Win" block shows the object "WinMark", and two buttons that start the zero egg and restart the
// game.

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "games/monster/monster.h"
#include "games/monster/monster_game_manager.h"
#include "support/world.h"

namespace tales::testing {

class MonsterWorld : public World {
 public:
  // The plates go back where they were when let go.
  MonsterWorld();

  GameObject& MonsterObject(int num);
  Monster& MonsterOf(int num);
  MonsterGameManager& Manager();
  // Taps the middle of the monster's egg on the screen.
  void TapEgg(int num, int times = 1);
  // Taps every egg open but the zero one, in the order of their numbers.
  void OpenEggs(int upTo = 9);
  // Presses on the plate, moves the pointer through the points, a few frames at each, and
  // lets go at the last.
  void DragPlate(int num, const std::vector<Vec2>& points);
  Vec2 Where(int monster);
  // The clips playing on the object's audio source, with their volume scales ("crunch 0.7").
  std::vector<std::string> Heard(const GameObject& object);
  // By its path from a root, hidden or not.
  GameObject& Object(const std::string& path);
  bool Shown(const std::string& path);
  // The lit stars of a monster, "123" for stars 1 to 3.
  std::string LitStars(int num);
};

}  // namespace tales::testing
