/*
 * Adds five component types to the one global registry, each under a text name equal to its class
 * name. A new maze component needs its own line here to be registered.
 */
#include "games/maze/maze_types.h"

#include "engine/type_registry.h"
#include "games/maze/labirint_game_manager.h"
#include "games/maze/maze_draggable.h"
#include "games/maze/maze_path_follow.h"
#include "games/maze/maze_player.h"
#include "games/maze/ui_maze.h"

namespace tales {

void RegisterMazeTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<LabirintGameManager>("LabirintGameManager");
  registry.Register<MazePathFollow>("MazePathFollow");
  registry.Register<MazePlayer>("MazePlayer");
  registry.Register<UIMaze>("UIMaze");
  registry.Register<MazeDraggable>("MazeDraggable");
}

}  // namespace tales
