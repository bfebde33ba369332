// A scene file's values load in place, without a Json made of them; each kind of field must read
// them exactly as it reads the same value as Json: the same value, or the same problem.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "engine/type_registry.h"
#include "support/world.h"

namespace tales {
namespace testing {
enum class Weather { Sun, Rain };

// A type whose codec reads Json only: scene values reach it as Json.
struct Knots {
  int count = 0;
};
}  // namespace testing

// A specialization must stand in a namespace that encloses its template, so the testing namespace
// is closed above and opened again below.
template <>
struct EnumNames<testing::Weather> {
  static constexpr std::pair<const char*, testing::Weather> values[] = {
      {"sun", testing::Weather::Sun}, {"rain", testing::Weather::Rain}};
};

template <>
struct FieldCodec<testing::Knots> {
  // The value is the length of the text: "abc" loads as a count of 3, while the number 3 is a
  // problem. Having no reader for scene values, this codec shows that the loader's fallback to
  // Json gives the same result, both for a single field and inside a list.
  static std::string Name() { return "knots"; }
  static void Load(testing::Knots& v, const Json& j, LoadContext&) {
    // The kind is checked before the text is taken out, so a value of another kind is reported as
    // an expected "knots".
    if (!j.is_string()) detail::ThrowExpected("knots", j);
    v.count = static_cast<int>(j.get<std::string>().size());
  }
  static void Remap(testing::Knots&, const RefRemap&) {}
  static std::string Show(testing::Knots v) { return std::to_string(v.count); }
};

namespace testing {
namespace {

// A described type that is no component. It serves as a nested object and as a list element, so
// problems inside it must carry the same inner place on both paths.
struct Mark {
  static constexpr const char* kTypeName = "Mark";
  std::string label;
  float weight = 0;

  static void Describe(TypeBuilder<Mark>& type) {
    type.Field("label", &Mark::label).Field("weight", &Mark::weight);
  }
};

// Has a field for each kind of value under test. The names given in Describe are the keys that the
// case table and the scene text use, so a renamed field must change there too.
class Gauges : public Component {
 public:
  bool flag = false;
  int whole = 0;
  std::int64_t wide = 0;
  std::uint8_t small = 0;
  float number = 0;
  double precise = 0;
  std::string text;
  std::optional<std::string> maybe;
  Vec2 point2;
  Vec3 point3;
  Color colour;
  Weather weather = Weather::Sun;
  std::vector<float> list;
  // std::less<> lets the map be searched with other string types without making a std::string
  // first.
  std::map<std::string, int, std::less<>> named;
  Mark mark;
  std::vector<Mark> marks;
  int ranged = 0;
  std::vector<int> rangedList;
  int even = 0;
  Knots knots;
  std::vector<Knots> knotList;

  static void Describe(TypeBuilder<Gauges>& type) {
    // Range applies to the field described just before it, so its place in the chain matters. On
    // rangedList the limits are meant for the elements: the cases try [0, 2] against -1 to 1.
    type.Field("flag", &Gauges::flag)
        .Field("whole", &Gauges::whole)
        .Field("wide", &Gauges::wide)
        .Field("small", &Gauges::small)
        .Field("number", &Gauges::number)
        .Field("precise", &Gauges::precise)
        .Field("text", &Gauges::text)
        .Field("maybe", &Gauges::maybe)
        .Field("point2", &Gauges::point2)
        .Field("point3", &Gauges::point3)
        .Field("colour", &Gauges::colour)
        .Field("weather", &Gauges::weather)
        .Field("list", &Gauges::list)
        .Field("named", &Gauges::named)
        .Field("mark", &Gauges::mark)
        .Field("marks", &Gauges::marks)
        .Field("ranged", &Gauges::ranged)
        .Range(0, 9)
        .Field("rangedList", &Gauges::rangedList)
        .Range(-1, 1)
        .Field("even", &Gauges::even,
               [](int v) {
                 // The remainder of a negative odd number is -1, so comparing with zero catches
                 // those as well. Throwing DataError makes the refusal a problem of the field like
                 // any other.
                 if (v % 2 != 0) throw DataError("must be even");
               })
        .Field("knots", &Gauges::knots)
        .Field("knotList", &Gauges::knotList);
  }
};

// Finds nothing for any name. No field of Gauges is a reference, so loading one needs a context
// but none of its answers.
struct NoScene : LoadContext {
  ObjectRef ResolveObject(const std::string&) override { return {}; }
  SpriteRef ResolveSprite(const std::string&) override { return nullptr; }
  SoundRef ResolveSound(const std::string&) override { return nullptr; }
  VideoRef ResolveVideo(const std::string&) override { return nullptr; }
};

// The field's value shown, or its problem, after loading `value` as Json.
std::string ThroughJson(const FieldInfo& field, const std::string& value) {
  const TypeInfo& type = TypeOf<Gauges>();
  // A new component for each value, so nothing stays behind from an earlier load.
  auto component = type.create();
  NoScene context;
  // Only a DataError counts as the field's problem; another exception leaves the function and
  // fails the test. Json::parse is inside the block too, but the values in the table are valid
  // JSON.
  try {
    field.load(component.get(), Json::parse(value), context);
  } catch (const DataError& e) {
    return std::string("problem: ") + e.what();
  }
  return field.show(component.get());
}

// The same, loading it from a scene file.
std::string ThroughScene(World& world, const std::string& name, const std::string& value) {
  // The value is pasted in as raw text, so escapes, repeated names and number spellings reach the
  // scene reader just as written. For "flag" and "true" the component becomes {"type": "Gauges",
  // "flag": true}.
  const SceneEntry& entry =
      world.AddScene("Values", R"({"objects": [{"name": "A", "components": [{"type": "Gauges", ")" +
                                   name + R"(": )" + value + "}]}]}");
  std::vector<std::string> problems;
  SceneBuilder builder(world.engine);
  auto document = builder.BuildKeepingProblems(entry, problems);
  std::string got;
  if (!problems.empty()) {
    // The scene loader puts the file, object, type and field before the problem, which the Json
    // path does not know. That place is cut off so both texts start alike. If it is missing, the
    // whole message is kept, and the comparison then fails and shows it.
    const std::string place = "Values.json: object 'A': Gauges: " + name + ": ";
    const std::size_t at = problems[0].find(place);
    got =
        at == std::string::npos ? problems[0] : "problem: " + problems[0].substr(at + place.size());
  } else {
    auto* gauges = document->roots.at(0)->GetComponent<Gauges>();
    got = TypeOf<Gauges>().FindField(name)->show(gauges);
  }
  // The shown text is taken before this, since the component it is read from belongs to the
  // document.
  builder.Discard(*document);
  return got;
}

TEST(SceneValues, EveryKindOfFieldReadsTheFileAsItReadsJson) {
  // The scene names its component by this string, so the type has to be registered before the
  // first scene is built.
  TypeRegistry::Global().Register<Gauges>("Gauges");
  struct Case {
    const char* field;
    std::vector<const char*> values;
  };
  // Many values sit on a limit. 2147483647 fits a 32-bit int and 2147483648 does not; 255 fits the
  // small field and 256 does not; 16777217 is 2^24 + 1, the first whole number a float cannot
  // hold; 1e300 is beyond a float. Others have the wrong kind, the wrong number of elements or a
  // repeated name.
  const Case cases[] = {
      {"flag", {"true", "false", "1", "null"}},
      {"whole",
       {"7", "-7", "2147483647", "2147483648", "-2147483649", "1.5", "\"7\"",
        "18446744073709551615"}},
      {"wide", {"-9223372036854775808", "9223372036854775807", "9223372036854775808"}},
      {"small", {"255", "256", "-1"}},
      {"number", {"0.1", "-3", "16777217", "18446744073709551615", "1e300", "true"}},
      {"precise", {"0.1", "123456789012", "-9223372036854775808", "[1]"}},
      {"text",
       {"\"Kolobok\"", "\"\\u041a\\u043e\\u043b\\u043e\\u0431\\u043e\\u043a\"", "\"a\\u0000b\"",
        "7", "null"}},
      {"maybe", {"\"x\"", "null", "false"}},
      {"point2", {"[1, 2]", "[1]", "[1, 2, 3]", "[1, \"2\"]", "{}", "[]"}},
      {"point3", {"[1, 2]", "[1, 2, 3]", "[1, 2, 3, 4]", "[-0.5, 1e3, 7]", "7"}},
      {"colour",
       {"\"#ff8000\"", "\"#ff800080\"", "\"#ff80\"", "\"ff8000a\"", "\"#gg0000\"", "[1, 0.5, 0]",
        "[1, 0.5, 0, 0.25]", "[1, 0.5]", "[1, 0.5, 0, 0, 0]", "null"}},
      {"weather", {"\"rain\"", "1", "\"snow\"", "2", "1.0", "null"}},
      {"list", {"[]", "[1, 2.5, -3]", "[1, \"x\", 3]", "{\"a\": 1}"}},
      {"named",
       {"{}", "{\"b\": 2, \"a\": 1}", "{\"a\": 1, \"a\": 2}", "{\"a\": \"x\"}", "[]",
        // Longer than objects usually are, out of order, a name repeated.
        "{\"l\": 1, \"k\": 2, \"j\": 3, \"i\": 4, \"h\": 5, \"g\": 6, \"f\": 7, "
        "\"e\": 8, \"d\": 9, \"c\": 10, \"b\": 11, \"a\": 12, \"c\": 13, \"k\": 14}",
        "{\"z\": \"x\", \"k\": 2, \"j\": 3, \"i\": 4, \"h\": 5, \"g\": 6, \"f\": 7, "
        "\"e\": 8, \"d\": 9, \"b\": \"y\"}"}},
      {"mark",
       {"{\"label\": \"L\", \"weight\": 2}", "{\"weight\": 1, \"weight\": 3}", "{\"colour\": 1}",
        "{\"label\": 1}", "[]"}},
      {"marks", {"[{\"label\": \"a\"}, {\"weight\": \"x\"}]", "[7]"}},
      {"ranged", {"0", "9", "10", "-1", "4.5", "\"x\""}},
      {"rangedList", {"[-1, 0, 1]", "[0, 2]", "[0, \"x\"]"}},
      {"even", {"4", "3", "\"4\""}},
      {"knots", {"\"abc\"", "3"}},
      {"knotList", {"[\"a\", \"bb\"]", "[\"a\", 2]"}},
  };
  // One world serves all the cases. Each scene is registered under the same name, and its document
  // is discarded before the next is built.
  World world;
  const TypeInfo& type = TypeOf<Gauges>();
  for (const Case& c : cases) {
    const FieldInfo* field = type.FindField(c.field);
    // A misspelt field name ends the test here, before the pointer is used.
    ASSERT_NE(field, nullptr) << c.field;
    for (const char* value : c.values) {
      SCOPED_TRACE(std::string(c.field) + ": " + value);
      // The two paths are compared with each other and not with a written answer. A change in a
      // codec's rule or wording passes as long as both paths change together.
      EXPECT_EQ(ThroughScene(world, c.field, value), ThroughJson(*field, value));
    }
  }
}

}  // namespace
}  // namespace testing
}  // namespace tales
