/*
 * Checks how an engine takes over its services. Services collects finished objects through Add and
 * recipes through Make; the engine built from it makes the parts in order, hands services out by
 * type, and ends the parts after its objects, last made first. A shared journal records both the
 * parts and a Recorder component, so one list shows their relative order. The death test covers
 * misuse that asserts catch.
 */
#include "engine/services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_types.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;

// A part made with the engine; it notes its making, what it found before it, and its end.
template <int N>
struct Part {
  Part(Engine& engine, std::vector<std::string>* journal) : notes(journal) {
    std::string note = "make " + std::to_string(N);
    // A part looks up the one before it, which works only if that one is already made. if
    // constexpr keeps Part<1> from asking for a Part<0>.
    if constexpr (N > 1) note += " after " + engine.Service<Part<N - 1>>().name();
    notes->push_back(note);
  }
  ~Part() { notes->push_back("end " + std::to_string(N)); }
  std::string name() const { return std::to_string(N); }
  std::vector<std::string>* notes;
};

struct Given {
  int value = 0;
};

TEST(Services, PartsAreMadeInOrderWithTheEngineAndEndAfterItsObjectsLastFirst) {
  RegisterTestTypes();
  auto journal = std::make_shared<Journal>();
  std::vector<std::string>& notes = journal->lines;
  auto given = std::make_shared<Given>();
  {
    Services services;
    services.Add(journal).Add(given).Make<Part<1>>(&notes).Make<Part<2>>(&notes);
    Engine engine(std::move(services));
    EXPECT_THAT(notes, ElementsAre("make 1", "make 2 after 1"));
    EXPECT_EQ(&engine.Service<Given>(), given.get());
    engine.CreateObject("Owl").AddComponent<Recorder>();
    // Drops the lines from making the parts and the object, so what follows is purely the order of
    // the ending.
    notes.clear();
  }
  // The component ends before the parts do, so it can still use services while it is being
  // destroyed.
  EXPECT_THAT(notes, ElementsAre("Owl:disable", "Owl:destroy", "end 2", "end 1"));
  EXPECT_EQ(given.use_count(), 1) << "the engine lets go of what it was given";
}

TEST(Services, AKindIsGivenOnceAndAMissingOneIsFoundAsNone) {
  std::vector<std::string> notes;
  Services services;
  services.Add(std::make_shared<Given>()).Make<Part<1>>(&notes);
  EXPECT_TRUE(services.Has<Given>());
  EXPECT_FALSE(services.Has<Part<2>>());
  Engine engine(std::move(services));
  EXPECT_THAT(notes, ElementsAre("make 1"));
  EXPECT_EQ(engine.FindService<Part<2>>(), nullptr);
}

TEST(ServicesDeathTest, ASecondOfAKindOrAMissingOneIsAProgrammingError) {
#ifdef NDEBUG
  GTEST_SKIP() << "asserts are compiled out of this build";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<std::string> notes;
  Services services;
  services.Add(std::make_shared<Given>()).Make<Part<1>>(&notes);
  // The statement runs in a child process. The services here stay as they were and can still go to
  // the engine below.
  EXPECT_DEATH(services.Add(std::make_shared<Given>()), "a second service");
  EXPECT_DEATH(services.Make<Part<1>>(&notes), "a second service");
  Engine engine(std::move(services));
  EXPECT_DEATH(engine.Service<Part<2>>(), "the engine has no service");
}

}  // namespace
}  // namespace tales::testing
