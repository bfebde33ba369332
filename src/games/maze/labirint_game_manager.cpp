/*
 * Steps through a list of mazes by switching their objects on and off. OnStart shows the maze for
 * currentLevel and hides none, so the others have to start inactive. Each Win then swaps the
 * finished maze for the next, or runs a flowchart block after the last.
 */
#include "games/maze/labirint_game_manager.h"

#include "base/errors.h"
#include "base/log.h"
#include "engine/game_object.h"
#include "games/common/flowchart_blocks.h"

namespace tales {
namespace {

constexpr int kMostLevels = 100;

}  // namespace

void LabirintGameManager::Describe(TypeBuilder<LabirintGameManager>& type) {
  type.Help("The maze game's levels: shows one maze at a time; the last goal runs \"Win\".")
      .Field("currentLevel", &LabirintGameManager::currentLevel)
      .Range(1, kMostLevels)
      .Field("totalLevel", &LabirintGameManager::totalLevel)
      .Range(1, kMostLevels)
      .Field("mazes", &LabirintGameManager::mazes)
      .Field("flowchart", &LabirintGameManager::flowchart)
      .Method("Win", &LabirintGameManager::Win);
}

ObjectRef LabirintGameManager::Maze(int level) const {
  // Levels below 1 are refused first, so the cast never turns a negative number into a huge index.
  if (level < 1 || static_cast<std::size_t>(level) > mazes.size()) {
    Log("no maze " + std::to_string(level) + " among " + std::to_string(mazes.size()));
    return {};
  }
  return mazes[static_cast<std::size_t>(level - 1)];
}

void LabirintGameManager::OnStart() {
  SetActive(Maze(currentLevel), true);
}

void LabirintGameManager::Win() {
  // With totalLevel 3, a win on level 2 swaps maze 2 for maze 3; a win on level 3 makes
  // currentLevel 4, runs the block and leaves maze 3 showing.
  const int level = currentLevel;
  currentLevel = level + 1;
  if (totalLevel < level + 1) {
    RunBlock(flowchart, "Win");
    return;
  }
  SetActive(Maze(level), false);
  SetActive(Maze(level + 1), true);
}

std::string LabirintGameManager::DumpState() const {
  return "level " + std::to_string(currentLevel) + " of " + std::to_string(totalLevel);
}

void LabirintGameManager::Validate(std::vector<std::string>& problems) const {
  if (mazes.size() < static_cast<std::size_t>(totalLevel))
    problems.push_back(std::to_string(totalLevel) + " levels but " + std::to_string(mazes.size()) +
                       " mazes");
}

}  // namespace tales
