/*
 * Builds a small counting game as a JSON scene, loads it into the engine and plays it through the
 * pointer, as a child would. The constructor joins the pieces made by the builder functions and
 * runs the first frame; after that, taps and drags turn world points into screen points and step
 * the engine. The reading helpers turn sounds and stars into short strings that tests can compare.
 * Builders, scene references and helpers find each other by object paths such as
 * "Game/Monsters/Monster3", so a renamed object must be renamed in all of them.
 */
#include "games/monster/monster_world.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "services/system.h"
#include "sound/sound.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "ui/camera.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two rows of five, 3.2 apart: place 7 is the third of the lower row, at x = -6.4 + 3.2 * 2 = 0
// and y = -1.5.
json Place(int k) {
  return {{"name", "P" + std::to_string(k)},
          {"position", {-6.4 + 3.2 * (k % 5), k < 5 ? 2.0 : -1.5}}};
}

// Monster n has n stars named "1" to "n", each with a child "on" that stands for its light;
// monster 0 gets an empty list.
json MonsterData(int n) {
  json stars = json::array();
  for (int s = 1; s <= n; ++s)
    stars.push_back(
        {{"name", std::to_string(s)},
         {"position", {-1.6 + 0.36 * s, -1.2}},
         {"children",
          {{{"name", "on"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "box"}}}}}}}});
  const std::string path = "Game/Monsters/Monster" + std::to_string(n);
  // The JSON library makes an object of a braced list whose items are all pairs that start with a
  // string, and an array of any other. That is why lists of components and children carry one more
  // pair of braces than a single object: losing a pair changes the kind of value without a compile
  // error.
  return {{"name", "Monster" + std::to_string(n)},
          {"components",
           {{{"type", "Monster"},
             {"num", n},
             {"animObject", path + "/Body"},
             {"crunchSound", "crunch"},
             {"laughSound", "laugh"},
             {"tastySound", "tasty"},
             {"noSound", "no"}},
            {{"type", "AudioSource"}, {"playOnAwake", false}},
            {{"type", "BoxCollider2D"}, {"size", {1.6, 2.0}}}}},
          {"children",
           {{{"name", "Body"},
             {"components",
              {{{"type", "Animator"},
                {"layers",
                 {{{"name", "Appear"},
                   {"states", {{{"name", std::to_string(n)}, {"loop", false}}}}}}}}}}},
            {{"name", "Egg"},
             {"components", {{{"type", "SpriteRenderer"}, {"sprite", "box"}}}},
             {"children", {{{"name", "num"}}}}},
            {{"name", "Cracks"},
             {"active", false},
             {"components", {{{"type", "SpriteRenderer"}, {"sprite", "box"}}}}},
            {{"name", "Star"}, {"children", stars}}}}};
}

// Wider than the gap between two eggs of a row, so one plate can cover both.
json PlateData(int n) {
  // Eggs are 1.6 wide and 3.2 apart, which leaves a gap of 1.6; a plate 2.0 wide held halfway
  // reaches 0.2 into each egg. The plate rows are 1.1 apart and a plate is 1.0 high, so plates do
  // not overlap and a press on the middle of one meets no other.
  return {{"name", "Plate" + std::to_string(n)},
          {"position", {-6.4 + 3.2 * (n % 5), n < 5 ? -3.4 : -4.5}},
          {"components",
           {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {2.0, 1.0}}},
            {{"type", "MonsterCookie"}, {"currentNum", n}},
            {{"type", "Draggable"}, {"returnOnRelease", true}}}}};
}

// A click calls the method by its name on the object at the target path, so both strings must
// match the scene and the registered type.
json Button(const std::string& name, double x, const std::string& target,
            const std::string& method) {
  return {{"name", name},
          {"position", {x, 4.3}},
          {"components",
           {{{"type", "Image"}, {"size", {1, 1}}},
            {{"type", "Button"}, {"onClick", {{{"target", target}, {"method", method}}}}}}}};
}

}  // namespace

MonsterWorld::MonsterWorld() {
  // The scene names its components by strings, so the types are registered before it is loaded.
  app::RegisterAllTypes();
  const fs::path sounds = fs::path(TALES_SOURCE_DIR) / "content/books/Games-Monster/sounds";
  // Without the recursive option, this copies only the files that lie directly in the folder.
  fs::copy(sounds, dir / "sounds");
  json places = json::array(), monsters = json::array(), plates = json::array();
  json monsterRefs = json::array(), placeRefs = json::array();
  for (int i = 0; i < 10; ++i) {
    places.push_back(Place(i));
    monsters.push_back(MonsterData(i));
    plates.push_back(PlateData(i));
    // These paths are listed in the order of the numbers, so entry i of the manager's monsters is
    // monster i.
    monsterRefs.push_back("Game/Monsters/Monster" + std::to_string(i));
    placeRefs.push_back("Places/P" + std::to_string(i));
  }
  // The keys under "sounds" are the names that Heard reports: a test expects "allEggs", not the
  // file's "all-eggs". The board and "WinMark" start inactive, so when a test sees either one
  // shown, the game has turned it on.
  json scene = {{"sprites", {{"box", {{"shape", "rectangle"}, {"size", {1.4, 1.8}}}}}},
                {"sounds",
                 {{"crunch", {{"file", "sounds/crunch.ogg"}}},
                  {"laugh", {{"file", "sounds/laugh.ogg"}}},
                  {"tasty", {{"file", "sounds/tasty.ogg"}}},
                  {"no", {{"file", "sounds/no.ogg"}}},
                  {"allEggs", {{"file", "sounds/all-eggs.ogg"}}}}},
                {"objects",
                 {{{"name", "Camera"},
                   {"tag", "MainCamera"},
                   {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}},
                  {{"name", "Places"}, {"children", places}},
                  {{"name", "Game"},
                   {"children",
                    {{{"name", "MonsterGameManager"},
                      {"components",
                       {{{"type", "MonsterGameManager"},
                         {"monsters", monsterRefs},
                         {"coordinates", placeRefs},
                         {"cookieBoard", "Game/CookieBoard"},
                         {"allEggsSound", "allEggs"},
                         {"flowchart", "Story"}},
                        {{"type", "AudioSource"}, {"playOnAwake", false}}}}},
                     {{"name", "Monsters"}, {"children", monsters}},
                     {{"name", "CookieBoard"},
                      {"active", false},
                      {"children", {{{"name", "Cookies"}, {"children", plates}}}}}}}},
                  Button("Zero", -7.5, "Game/Monsters/Monster0", "StartZeroGame"),
                  Button("Restart", 7.5, "Game/MonsterGameManager", "RestartGame"),
                  {{"name", "WinMark"}, {"active", false}},
                  {{"name", "Story"},
                   {"components", {{{"type", "Flowchart"}}}},
                   {"children",
                    {{{"name", "Win"},
                      {"components",
                       {{{"type", "Block"}},
                        {{"type", "SetActive"}, {"target", "WinMark"}, {"active", true}}}}}}}}}}};
  LoadScene("Monsters", scene.dump());
  // Tests read the eggs' places right after construction, so the first frame has to run here.
  Step();
}

GameObject& MonsterWorld::MonsterObject(int num) {
  return ObjectAt(engine, "Game/Monsters/Monster" + std::to_string(num));
}

// The component is dereferenced unchecked; the object must carry a Monster, as all ten of the
// scene do.
Monster& MonsterWorld::MonsterOf(int num) {
  return *MonsterObject(num).GetComponent<Monster>();
}

MonsterGameManager& MonsterWorld::Manager() {
  return *ObjectAt(engine, "Game/MonsterGameManager").GetComponent<MonsterGameManager>();
}

// The position is read afresh for each tap, since the eggs are dealt to places by chance. Zero
// times is allowed and does nothing.
void MonsterWorld::TapEgg(int num, int times) {
  for (int i = 0; i < times; ++i)
    TapWorldPoint(engine, MonsterObject(num).WorldPosition().xy());
}

// Egg n needs n taps, so OpenEggs(4) makes 1 + 2 + 3 + 4 = 10 taps and the full round 45.
void MonsterWorld::OpenEggs(int upTo) {
  for (int n = 1; n <= upTo; ++n)
    TapEgg(n, n);
}

// The plate must be on view, and `points` must hold at least one point, because the release
// happens at the last one.
void MonsterWorld::DragPlate(int num, const std::vector<Vec2>& points) {
  const Camera& camera = *Camera::main(engine);
  auto screen = [&](Vec2 p) { return camera.WorldToScreenPoint({p.x, p.y, 0}); };
  const GameObject& plate = Object("Game/CookieBoard/Cookies/Plate" + std::to_string(num));
  // The press gets a frame of its own at the plate's middle, so the drag starts on the plate
  // before the pointer moves away.
  engine.input().Report(true, screen(plate.WorldPosition().xy()));
  Step();
  for (Vec2 point : points) {
    engine.input().Report(true, screen(point));
    Step(3);  // a physics step or more at each point
  }
  engine.input().Report(false, screen(points.back()));
  Step();
}

// Gives where the monster stands now, which the deal decides; it is not the place with the same
// number.
Vec2 MonsterWorld::Where(int monster) {
  return MonsterObject(monster).WorldPosition().xy();
}

// The list keeps the order in which the source reports its clips, and tests compare it in that
// order. The '.' fixes the decimal sign in the text, as in "crunch 0.7".
std::vector<std::string> MonsterWorld::Heard(const GameObject& object) {
  std::vector<std::string> heard;
  for (const AudioSource::Heard& h : object.GetComponent<AudioSource>()->Playing())
    heard.push_back(h.clip + " " + FormatFloat(h.volumeScale, '.'));
  return heard;
}

GameObject& MonsterWorld::Object(const std::string& path) {
  return ObjectAt(engine, path);
}

bool MonsterWorld::Shown(const std::string& path) {
  return ActiveAt(engine, path);
}

// Asks each light for its own flag, so the answer does not depend on whether a parent is hidden.
// With stars 1 and 2 lit out of three it gives "12"; with none lit, or for monster 0, "".
std::string MonsterWorld::LitStars(int num) {
  std::string lit;
  for (int s = 1; s <= num; ++s)
    if (MonsterObject(num).Find("Star/" + std::to_string(s) + "/on")->activeSelf())
      lit += std::to_string(s);
  return lit;
}

}  // namespace tales::testing
