#pragma once
// A small fish-game scene: the camera at the origin showing 10 units of height, the manager, the
// aim with its 36 figures and a fish template with its 36 pictures, each a coloured square, and a
// flowchart whose "Correct" and "Win" blocks each switch on a mark the test can look at.

#include <string>

namespace tales::testing {

inline std::string FishScene(int maxScore, const std::string& fishComponents = "") {
  const std::string figures = "cdorst", colors = "bgopvy";
  std::string fish, aim;
  for (char f : figures)
    for (char c : colors) {
      const std::string variant = std::string(1, f) + "-" + c;
      fish +=
          R"({"name": "fish-)" + variant +
          R"(", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "square", "sortingOrder": 10}]},)";
      aim +=
          R"({"name": "figure-)" + variant +
          R"(", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "square", "sortingOrder": 2}]},)";
    }
  fish.pop_back();
  aim.pop_back();
  return R"({"sprites": {"square": {"shape": "rectangle", "size": [1.5, 1]}}, "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Score", "components": [{"type": "Text", "text": "none yet"}]},
    {"name": "Target", "components": [{"type": "Text"}]},
    {"name": "Templates", "active": false, "children": [
      {"name": "Fish", "components": [{"type": "FishGameFish"},
        {"type": "BoxCollider2D", "size": [1.5, 1], "isTrigger": true})" +
         fishComponents + R"(], "children": [)" + fish + R"(]}]},
    {"name": "Aim", "position": [6, -3, 2], "components": [{"type": "FishGameAim"},
      {"type": "CircleCollider2D", "radius": 1, "isTrigger": true}], "children": [)" +
         aim + R"(]},
    {"name": "Marks", "children": [{"name": "Correct", "active": false}, {"name": "Win", "active": false}]},
    {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Correct", "components": [{"type": "Block"}, {"type": "SetActive", "target": "Marks/Correct", "active": true}]},
      {"name": "Win", "components": [{"type": "Block"}, {"type": "SetActive", "target": "Marks/Win", "active": true}]}]},
    {"name": "FishGameManager", "components": [{"type": "FishGameManager", "camera": "Main Camera",
      "scoreLabelCurrent": "Score", "scoreLabelMax": "Target", "fishObject": "Templates/Fish",
      "aimObject": "Aim", "flowchart": "Story", "maxScore": )" +
         std::to_string(maxScore) + R"(}]}]})";
}

}  // namespace tales::testing
