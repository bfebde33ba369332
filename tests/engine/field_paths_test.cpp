// Errors in values nested in lists, maps and records name the whole path to the value.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "engine/type_registry.h"
#include "support/world.h"

namespace tales::testing {
namespace {

struct Page {
  // This is the name that appears in errors about the record, as in "unknown field of Page".
  static constexpr const char* kTypeName = "Page";
  std::string title;
  // A bad value is located by its key, so "silver" in the first page becomes [0].marks.silver. The
  // transparent comparison allows lookups without building a std::string.
  std::map<std::string, int, std::less<>> marks;

  static void Describe(TypeBuilder<Page>& type) {
    type.Field("title", &Page::title).Field("marks", &Page::marks);
  }
};

class Shelf : public Component {
 public:
  std::vector<Page> pages;
  // Lists inside lists add one index each, giving paths such as [1][1].
  std::vector<std::vector<int>> grid;

  static void Describe(TypeBuilder<Shelf>& type) {
    type.Field("pages", &Shelf::pages).Field("grid", &Shelf::grid);
  }
};

TEST(FieldPaths, ABadNestedValueNamesItsPathInTheScene) {
  TypeRegistry::Global().Register<Shelf>("Shelf");
  struct Case {
    const char* fields;
    const char* message;
  };
  // Indices count from 0, so the second page's title is [1].title. 99999999999 is a whole number
  // but too large for an int, hence "out of range". When the field's own value has the wrong kind,
  // no inner path is added.
  const Case cases[] = {
      {R"("pages": [{"title": "One"}, {"title": 2}])",
       "Shelf: pages: [1].title: expected a text, got a whole number"},
      {R"("pages": [{"marks": {"gold": 1, "silver": "two"}}])",
       "Shelf: pages: [0].marks.silver: expected a whole number, got a text"},
      {R"("pages": [{"title": "One"}, {"colour": "red"}])",
       "Shelf: pages: [1].colour: unknown field of Page"},
      {R"("grid": [[1, 2], [3, 99999999999]])", "Shelf: grid: [1][1]: number out of range"},
      {R"("pages": {"title": "One"})", "Shelf: pages: expected a list, got an object"},
  };
  World world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // The case's text is placed after the type, inside the same JSON object, so it must be
    // complete members without a trailing comma.
    world.AddScene("Broken", std::string(R"({"objects": [{"name": "A", "components": [)") +
                                 R"({"type": "Shelf", )" + c.fields + "}]}]}");
    try {
      world.engine.LoadSceneNow("Broken");
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      const std::string expected = std::string("Broken.json: object 'A': ") + c.message;
      // Matching the end shows that nothing follows the expected message.
      EXPECT_TRUE(std::string(e.what()).ends_with(expected)) << e.what();
    }
  }
}

}  // namespace
}  // namespace tales::testing
