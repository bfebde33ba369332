#pragma once
// A small food-game scene: the camera over the drop range, the counters' four text meshes, an
// apple (food) and a boot (not food) that fall, a flower, the manager dropping apples, the
// catcher on its line at x 28, a stone with a collider at the left to put a finger on, and a
// flowchart with the blocks Food, GetFood and Finish, each running `blockCommands` (JSON
// components after a comma, or nothing).

#include <string>

namespace tales::testing {

inline std::string FoodScene(const std::string& blockCommands = "") {
  std::string blocks;
  for (const char* name : {"Food", "GetFood", "Finish"})
    blocks += std::string(blocks.empty() ? "" : ",") + R"({"name": ")" + name +
              R"(", "components": [{"type": "Block"})" + blockCommands + "]}";
  return R"({"sprites": {
    "square": {"shape": "rectangle", "size": [1, 1]}}, "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [28, 0],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Caught", "components": [{"type": "TextMesh", "text": "none"}]},
  {"name": "Lost", "components": [{"type": "TextMesh", "text": "none"}]},
  {"name": "FinalCaught", "components": [{"type": "TextMesh", "text": "none"}]},
  {"name": "FinalLost", "components": [{"type": "TextMesh", "text": "none"}]},
  {"name": "Templates", "active": false, "children": [
    {"name": "Apple", "tag": "Food", "components": [{"type": "SpriteRenderer", "sprite": "square"},
      {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true}, {"type": "ObjectMove"}]},
    {"name": "Boot", "components": [{"type": "SpriteRenderer", "sprite": "square"},
      {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true}, {"type": "ObjectMove"}]},
    {"name": "Flower", "components": [{"type": "SpriteRenderer", "sprite": "square"}]}]},
  {"name": "FoodManager", "components": [{"type": "FoodManager", "objects": ["Templates/Apple"],
    "scoreLabel": "Caught", "lostFoodLabel": "Lost", "FinalScore": "FinalCaught",
    "FinalLost": "FinalLost"}]},
  {"name": "Catcher", "position": [28, -3], "components": [
    {"type": "BoxCollider2D", "size": [1.6, 0.6], "isTrigger": true},
    {"type": "PlayerScript", "flowchart": "Story"}]},
  {"name": "Stone", "position": [21, 2], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
  {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
)" + blocks +
         "]}]}";
}

}  // namespace tales::testing
