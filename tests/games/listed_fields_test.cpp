// Scenes written to the games' data models load: fields the models list that no operation reads
// are accepted from scene data and shown to authors as hidden.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "engine/type_registry.h"
#include "support/world.h"

namespace tales::testing {
namespace {

// One component type with the fields to try on it. Each key serves twice, as a field in the scene
// and as the name looked up in the type registry.
struct ListedFields {
  const char* type;
  nlohmann::json fields;  // each set as a scene would set it
};

TEST(ListedFields, AreAcceptedFromSceneDataAndHiddenFromAuthors) {
  app::RegisterAllTypes();
  const nlohmann::json sprites = {"dot"};
  // The keys must match the registered names letter for letter, spaySpriteOn and TargeSpawner
  // included, or the lookup below finds nothing.
  const std::vector<ListedFields> cases = {
      {"MazePathFollow", {{"flowchart", "Story"}, {"speed", 7.5}}},
      {"MazePlayer", {{"flowchart", "Story"}, {"follower", "Story"}}},
      {"StartCookieGameManager",
       {{"glazeSpriteOn", sprites},
        {"glazeSpriteOff", sprites},
        {"spaySpriteOn", sprites},
        {"spraySpriteOff", sprites},
        {"patternSpriteOn", sprites},
        {"patternSpriteOff", sprites}}},
      {"CookieSpawner", {{"spriteRenderer", "Story"}, {"scoreLabel", "Story"}}},
      {"CookieRandSpawner", {{"spriteRenderer", "Story"}, {"scoreLabel", "Story"}}},
      {"TargeSpawner", {{"flowchart", "Story"}}},
  };
  for (const ListedFields& c : cases) {
    SCOPED_TRACE(c.type);
    // The type goes into a copy, so the loop over c.fields below meets only the listed fields and
    // not "type".
    nlohmann::json component = c.fields;
    component["type"] = c.type;
    // Story carries a Flowchart, a SpriteRenderer and a Text, so one object can serve the links in
    // the cases. In these braces a list made only of pairs that begin with a string becomes an
    // object, and any other list an array.
    const nlohmann::json scene = {
        {"sprites", {{"dot", {{"shape", "circle"}}}}},
        {"objects",
         {{{"name", "Story"},
           {"components",
            {{{"type", "Flowchart"}}, {{"type", "SpriteRenderer"}}, {{"type", "Text"}}}}},
          {{"name", "Piece"}, {"active", false}, {"components", {component}}}}}};
    World world;
    EXPECT_NO_THROW(world.LoadScene("Listed", scene.dump()));
    const TypeInfo* type = TypeRegistry::Global().Find(c.type);
    // Asserts here and on the field, because the lines after them follow the pointers.
    ASSERT_NE(type, nullptr);
    for (const auto& [name, value] : c.fields.items()) {
      const FieldInfo* field = type->FindField(name);
      ASSERT_NE(field, nullptr) << name;
      EXPECT_TRUE(field->hidden) << name;
    }
  }
}

}  // namespace
}  // namespace tales::testing
