/*
 * Turns board descriptions into the JSON text of a scene, and reads back the name of the picture
 * an object shows. The text declares the sprites, then lists a camera, each board's cookies and
 * targets, its score label and its manager, and at the end one story object. Objects point to each
 * other by "#" and an id, and a board's ids begin with its own id, so boards in one scene need
 * different ids. The flowchart is shared: blocks gathered from all the boards end up as children
 * of the one story object.
 */
#include "board_scene.h"

#include <nlohmann/json.hpp>

#include "ui/sprite_renderer.h"

namespace tales::testing {

using Json = nlohmann::json;

namespace {

// Numbers start at 0: prefix "c" with count 3 gives c0, c1 and c2, and a count of 0 gives an empty
// array. The scene declares numbers 0 to 8, so a count above 9 would name pictures it does not
// have.
Json Sprites(const char* prefix, int count) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i)
    list.push_back(prefix + std::to_string(i));
  return list;
}

Json Block(const std::string& name, Json extra = Json::array()) {
  // The JSON library makes an object of a braced list whose entries are all pairs led by a string,
  // and an array of other lists. The extra braces round each component therefore matter: without
  // them both types would fall into one object under a single key.
  Json components = {{{"type", "Block"}}, {{"type", "JournalBlock"}}};
  for (Json& c : extra)
    components.push_back(c);
  return {{"name", name}, {"components", components}};
}

}  // namespace

// With no boards the result still holds the sprites, the camera and a story with the two fixed
// blocks.
std::string BoardSceneJson(const std::vector<BoardSpec>& boards) {
  Json sprites = Json::object();
  for (int i = 0; i < 9; ++i) {
    const std::string n = std::to_string(i);
    sprites["c" + n] = {{"shape", "circle"}, {"color", "#d9a066"}, {"label", n}};
    sprites["t" + n] = {{"shape", "rounded"}, {"color", "#4a7ab0"}, {"label", n}};
    sprites["k" + n] = {{"shape", "circle"}, {"color", "#c04080"}, {"size", {0.2, 0.2}}};
  }
  Json objects = Json::array();
  objects.push_back({{"name", "Camera"},
                     {"tag", "MainCamera"},
                     {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}});
  Json blocks = {Block("OnRestartBard"), Block("Win")};
  for (const BoardSpec& board : boards) {
    // The manager and the cookie type are chosen by the same flag, so a board never mixes the two
    // kinds.
    const std::string manager = board.decorated ? "BiscuitRandManager" : "BiscuitManager";
    const std::string cookieType = board.decorated ? "CookieRandSpawner" : "CookieSpawner";
    Json cookies = Json::array(), targets = Json::array();
    for (std::size_t i = 0; i < board.cookies.size(); ++i) {
      const CookieSpec& c = board.cookies[i];
      const std::string id = board.id + "cookie" + std::to_string(i);
      // Kept apart from the other components because a decorated board still adds fields to it
      // below. The manager it refers to is listed only after the board's cookies and targets.
      Json cookie = {{"type", cookieType},
                     {"SpriteCookie", Sprites("c", c.pictures)},
                     {"flowchart", "#story"},
                     {"biscuitManager", "#" + board.id + "manager"},
                     {"blockNum", c.blockNum}};
      Json children = Json::array();
      if (board.decorated) {
        Json spots = Json::array();
        for (int s = 0; s < 15; ++s) {
          const std::string spotId = id + "spot" + std::to_string(s);
          spots.push_back("#" + spotId);
          children.push_back({{"name", "Spot" + std::to_string(s)},
                              {"id", spotId},
                              {"position", {-0.5 + 0.25 * (s % 5), -0.3 + 0.3 * (s / 5), 0}},
                              {"components", {{{"type", "SpriteRenderer"}, {"sortingOrder", 6}}}}});
        }
        cookie["CookiePosition"] = spots;
        cookie["SpriteSpay"] = Sprites("k", 9);
      }
      objects.push_back({{"name", "Cookie" + std::to_string(i)},
                         {"id", id},
                         {"active", !c.hidden},
                         {"position", {c.at.x, c.at.y, 0}},
                         {"children", children},
                         {"components",
                          {{{"type", "SpriteRenderer"}, {"sortingOrder", 5}},
                           {{"type", "BoxCollider2D"}, {"size", {1.2, 1.2}}},
                           {{"type", "Draggable"}, {"returnOnRelease", board.returnHome}},
                           cookie}}});
      cookies.push_back("#" + id);
      const std::string n = std::to_string(c.blockNum);
      Json hide = Json::array();
      if (board.hideCookieOnPoint)
        hide.push_back({{"type", "SetActive"}, {"target", "#" + id}, {"active", false}});
      // Cookies with the same blockNum, which is 1 unless set, add blocks of the same names. A
      // test that tells cookies apart by their blocks has to number them differently.
      blocks.push_back(Block("OnEnteredCorrect_" + n));
      blocks.push_back(Block("OnCompleteCorrect_" + n, hide));
    }
    for (std::size_t i = 0; i < board.targets.size(); ++i) {
      const TargetSpec& t = board.targets[i];
      const std::string id = board.id + "target" + std::to_string(i);
      Json components = {{{"type", "SpriteRenderer"}, {"sortingOrder", 1}},
                         {{"type", "BoxCollider2D"}, {"size", {1.6, 1.6}}, {"isTrigger", true}},
                         {{"type", "TargeSpawner"},
                          {"SpriteTarget", Sprites("t", t.pictures)},
                          {"particles", "#" + id + "sparks"}}};
      // Appended after the 1.6 box, which stays the first collider of the target. A ring of 3 adds
      // a 3 by 3 trigger round the same centre.
      if (t.outerRing > 0)
        components.push_back(
            {{"type", "BoxCollider2D"}, {"size", {t.outerRing, t.outerRing}}, {"isTrigger", true}});
      objects.push_back(
          {{"name", "DragTargetSprite"},
           {"id", id},
           {"active", !t.hidden},
           {"position", {t.at.x, t.at.y, 0}},
           {"children",
            {{{"name", "Sparks"},
              {"id", id + "sparks"},
              {"components",
               {{{"type", "ParticleSystem"}, {"playOnStart", false}, {"looping", false}}}}}}},
           {"components", components}});
      targets.push_back("#" + id);
    }
    // The dash is no number, so a score that was written can be told from the starting text.
    objects.push_back({{"name", board.id + "Score"},
                       {"id", board.id + "score"},
                       {"components", {{{"type", "Text"}, {"text", "-"}}}}});
    objects.push_back({{"name", board.id + "Board"},
                       {"id", board.id + "manager"},
                       {"components",
                        {{{"type", manager},
                          {"objects", cookies},
                          {"target", targets},
                          {"flowchart", "#story"},
                          {"scoreLabel", "#" + board.id + "score"}}}}});
  }
  objects.push_back({{"name", "Story"},
                     {"id", "story"},
                     {"components", {{{"type", "Flowchart"}}}},
                     {"children", blocks}});
  return Json{{"sprites", sprites}, {"objects", objects}}.dump();
}

std::string Shown(const GameObject& object) {
  // The renderer is tested before its sprite is read, so either one missing gives the empty
  // string.
  auto* renderer = object.GetComponent<SpriteRenderer>();
  return renderer && renderer->sprite ? renderer->sprite->name : "";
}

}  // namespace tales::testing
