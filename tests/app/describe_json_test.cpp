// What describe tells authors and their tools about commands: menu entry, help, a fresh
// command's summary, button colour, tooltips, hidden fields and types, as text and as JSON.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "app/describe_tool.h"
#include "engine/type_registry.h"

namespace tales::app {
namespace {

using ::testing::HasSubstr;

// EXPECT is used because ASSERT needs a function that returns nothing. parse throws on anything
// but one complete document, so stray text around the JSON fails the test too.
nlohmann::json DescribedJson() {
  std::ostringstream out, err;
  EXPECT_EQ(RunDescribe({"--json"}, out, err), 0) << err.str();
  return nlohmann::json::parse(out.str());
}

// Returns a reference into all, which must therefore outlive it. A name that is not there throws,
// which fails the test with that name.
const nlohmann::json& TypeNamed(const nlohmann::json& all, const std::string& name) {
  for (const nlohmann::json& type : all["types"])
    if (type["name"] == name) return type;
  throw std::runtime_error("no type " + name);
}

// Checks in one direction: whatever the registry holds has to be listed, with its fields in the
// registry's order, while an extra type in the document would pass.
TEST(DescribeJsonTest, OneDocumentHoldingEveryRegisteredTypeWithItsFieldsAndMethods) {
  const nlohmann::json all = DescribedJson();
  RegisterAllTypes();
  std::set<std::string> listed;
  for (const nlohmann::json& type : all["types"])
    listed.insert(type["name"].get<std::string>());
  for (const TypeInfo* type : TypeRegistry::Global().All()) {
    ASSERT_TRUE(listed.contains(type->name)) << type->name;
    const nlohmann::json& entry = TypeNamed(all, type->name);
    EXPECT_EQ(entry["help"], type->help);
    // The sizes have to agree before the loop, which indexes the document's list by the registry's
    // positions.
    ASSERT_EQ(entry["fields"].size(), type->fields.size()) << type->name;
    for (std::size_t i = 0; i < type->fields.size(); ++i)
      EXPECT_EQ(entry["fields"][i]["name"], type->fields[i].name);
    EXPECT_EQ(entry["methods"].size(), type->methods.size()) << type->name;
  }
}

// help may be null, which leaves that command's help unchecked; the other texts are compared even
// when they are empty.
struct CommandFacts {
  const char* name;
  const char* category;  // "" when the command is not in the menu
  const char* menuName;
  const char* help;
  const char* summary;
  const char* buttonColor;
  bool hidden;
};

const CommandFacts kCommands[] = {
    {"CallStatistics", "Scripting", "Call Statistics",
     "Calls a named method on an object by sending it a message.",
     "Error: No target object specified", "#ebbfd9ff", true},
    {"FlowLoad", "Scripting", "Flow Load",
     "Calls a named method on an object by sending it a message.",
     "Error: No target object specified", "#ebbfd9ff", true},
    {"LoadAddressable", "Flow", "Load Addressable", "Loads a new scene from addressable content.",
     "Error: No scene name selected", "#ebbfd9ff", true},
    {"ParticlesScript_star", "Animation", "Particles4-1", "StartVFX", "", "#ffffffff", false},
    {"StartParticles41", "Animation", "Particles4-1", "StartVFX", "", "#ffffffff", false},
    {"StartParticlesLevel4", "Animation", "Particles4-1", "StartVFX", "", "#ffffffff", false},
    {"StartPartLevel2", "", "", nullptr, "", "#ffffffff", false},
    {"StartPrtlevel3", "", "", nullptr, "", "#ffffffff", false},
    {"StartPrtlevel31", "", "", nullptr, "", "#ffffffff", false},
};

TEST(DescribeJsonTest, TheCommandsMenuEntriesHelpSummariesAndColours) {
  const nlohmann::json all = DescribedJson();
  for (const CommandFacts& c : kCommands) {
    const nlohmann::json& type = TypeNamed(all, c.name);
    EXPECT_EQ(type["kind"], "command") << c.name;
    // value gives "" for a missing key, so a command outside the menu, such as StartPartLevel2,
    // matches the empty strings of its row whether or not the note is there.
    EXPECT_EQ(type["notes"].value("category", ""), c.category) << c.name;
    EXPECT_EQ(type["notes"].value("menuName", ""), c.menuName) << c.name;
    if (c.help != nullptr) {
      EXPECT_EQ(type["help"], c.help) << c.name;
    }
    EXPECT_EQ(type["summary"], c.summary) << c.name;
    // Read without a default: commands outside the menu must carry a colour as well, #ffffffff for
    // the three with no category.
    EXPECT_EQ(type["notes"]["buttonColor"], c.buttonColor) << c.name;
    EXPECT_EQ(type["hiddenFromComponentMenu"], c.hidden) << c.name;
  }
}

TEST(DescribeJsonTest, TooltipsAndTheHiddenOlderFieldAsTextAndAsJson) {
  const nlohmann::json all = DescribedJson();
  // Refers into all, so all has to stay alive for the range check at the end of the test as well.
  const nlohmann::json& fields = TypeNamed(all, "LoadAddressable")["fields"];
  EXPECT_EQ(fields[0]["name"], "_sceneName");
  EXPECT_EQ(fields[0]["tooltip"], "Name of the addressable scene to load.");
  EXPECT_EQ(fields[1]["name"], "sceneName");
  EXPECT_EQ(fields[1]["hidden"], true);

  std::ostringstream out, err;
  ASSERT_EQ(RunDescribe({}, out, err), 0);
  // One unbroken run of lines, so it fixes their order, their indent and that nothing stands
  // between them.
  EXPECT_THAT(out.str(),
              HasSubstr("command CallStatistics : Command\n"
                        "  help: Calls a named method on an object by sending it a message.\n"
                        "  category: Scripting\n  menuName: Call Statistics\n"
                        "  buttonColor: #ebbfd9ff\n"
                        "  summary: Error: No target object specified\n"
                        "  hidden from the component menu\n"));
  // Defaults are printed as values of their type, quoted for a text and 0.0 for a float. The
  // tooltip sits two spaces further in, under its field.
  EXPECT_THAT(out.str(), HasSubstr("  field methodName text = \"\"\n"
                                   "    tooltip: Name of the method to call\n"
                                   "  field delay float = 0.0\n"
                                   "    tooltip: Delay (in seconds) before the method will be "
                                   "called\n"));
  // A hidden field stays in the listing with a mark behind its default instead of being left out.
  EXPECT_THAT(out.str(), HasSubstr("  field sceneName text = \"\" (hidden)\n"));

  // A field with a range gives it, and one without none.
  const nlohmann::json& num = TypeNamed(all, "Monster")["fields"][0];
  EXPECT_EQ(num["name"], "num");
  EXPECT_EQ(num["range"], nlohmann::json::array({0, 9}));
  // Without a range the key is absent, not null, so a reader has to test for it first.
  EXPECT_FALSE(fields[0].contains("range"));
  EXPECT_THAT(out.str(), HasSubstr("component Monster\n"
                                   "  help: A monster in its egg: taps crack the egg and put out "
                                   "stars until it opens.\n"
                                   "  field num int = 0 (0 to 9)\n"));
}

}  // namespace
}  // namespace tales::app
