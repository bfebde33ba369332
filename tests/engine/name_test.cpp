/*
 * Checks that a Name behaves like the text it was made from and that equal texts give equal names,
 * even when two threads create them at the same time.
 */
#include "engine/name.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tales {
namespace {

TEST(Name, ReadsComparesAndJoinsAsItsText) {
  const Name food = std::string("Food");
  EXPECT_EQ(food, "Food");
  EXPECT_EQ(food, std::string("Food"));
  EXPECT_EQ(food, std::string_view("Food"));
  EXPECT_NE(food, "Foo");
  EXPECT_EQ(food, Name("Food")) << "one text, one name";
  EXPECT_NE(food, Name("food"));
  EXPECT_EQ(food.str(), "Food");
  EXPECT_EQ(food.size(), 4u);
  EXPECT_EQ("tag " + food + "!", "tag Food!");
  std::ostringstream out;
  out << food;
  EXPECT_EQ(out.str(), "Food");
  // Binds through the implicit conversion, so a Name can be passed where a const std::string& is
  // expected.
  const std::string& text = food;
  EXPECT_EQ(text, "Food");

  EXPECT_TRUE(Name().empty());
  EXPECT_EQ(Name(), "");
  EXPECT_EQ(Name(""), Name());
  EXPECT_EQ(Name::kUntagged, "Untagged");
  EXPECT_EQ(Name::kDefault, "Default");
  EXPECT_EQ(Name("Default"), Name::kDefault);
}

TEST(Name, ThreadsNamingTheSameNewTextsGetTheSameNames) {
  constexpr int kTexts = 3000;  // several blocks of the table
  auto text = [](int i) { return "layer " + std::to_string(i); };
  std::vector<Name> first(kTexts), second(kTexts);
  // Both threads go through the same texts in the same order to meet on new ones. Each writes only
  // its own vector, and join comes before either is compared.
  std::thread other([&] {
    for (int i = 0; i < kTexts; ++i)
      second[i] = text(i);
  });
  for (int i = 0; i < kTexts; ++i)
    first[i] = text(i);
  other.join();
  for (int i = 0; i < kTexts; ++i) {
    ASSERT_EQ(first[i], second[i]) << i;
    // Equal names could still both be wrong, so the text is checked too.
    ASSERT_EQ(first[i].str(), text(i));
  }
}

}  // namespace
}  // namespace tales
