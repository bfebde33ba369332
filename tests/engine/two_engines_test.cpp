/*
 * Runs two worlds at once in one process and checks that nothing leaks between them: object
 * lookup, handles, clocks, routines and journals. Both worlds load scenes of the same shape, so
 * their handles get equal numbers and only the engine can tell them apart. One clock is then
 * stopped while both worlds step, and at last an object is destroyed in one of them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_test_types.h"
#include "support/world.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;

// The note is taken by value because the routine outlives the call that starts it. The list is a
// reference and must outlive the routine.
Routine NoteAfter(double seconds, std::string note, std::vector<std::string>& notes) {
  co_await WaitSeconds(seconds);
  notes.push_back(note);
}

// Both callers pass the object's own name as partner, so the loaded handle must lead back to the
// same object in the same engine.
std::string OneRecorder(const std::string& name, const std::string& partner) {
  return R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "Recorder",
            "partner": ")" +
         partner + R"("}]}]})";
}

TEST(TwoEngines, RunSideBySideAndKeepTheirHandlesApart) {
  RegisterTestTypes();
  World meadow, forest;
  meadow.LoadScene("Meadow", OneRecorder("Hare", "Hare"));
  forest.LoadScene("Forest", OneRecorder("Fox", "Fox"));
  GameObject& hare = *meadow.engine.Find("Hare");
  GameObject& fox = *forest.engine.Find("Fox");
  EXPECT_EQ(meadow.engine.Find("Fox"), nullptr);
  EXPECT_EQ(forest.engine.Find("Hare"), nullptr);

  // The same slot and generation in each table, yet each handle finds only its own object.
  ObjectRef hareRef = hare.ref(), foxRef = fox.ref();
  // Without equal numbers the checks below would prove nothing, so a difference ends the test.
  ASSERT_EQ(hareRef.index(), foxRef.index());
  ASSERT_EQ(hareRef.generation(), foxRef.generation());
  EXPECT_NE(hareRef, foxRef);
  EXPECT_EQ(hareRef.get(), &hare);
  EXPECT_EQ(foxRef.get(), &fox);
  EXPECT_EQ(forest.engine.Resolve(hareRef), nullptr);
  EXPECT_EQ(meadow.engine.Resolve(foxRef), nullptr);
  EXPECT_EQ(&hare.engine(), &meadow.engine);
  EXPECT_EQ(&fox.GetComponent<Recorder>()->engine(), &forest.engine);
  EXPECT_EQ(hare.GetComponent<Recorder>()->partner.get(), &hare);
  EXPECT_EQ(ComponentRef<Recorder>(foxRef).get(), fox.GetComponent<Recorder>());

  // Each routine waits on its own engine's clock.
  std::vector<std::string> notes;
  hare.GetComponent<Recorder>()->StartRoutine(NoteAfter(0.5, "hare", notes));
  fox.GetComponent<Recorder>()->StartRoutine(NoteAfter(0.5, "fox", notes));
  // The meadow's frames still run, but its game time stands still, so its routine must not wake.
  // Forty frames take the forest past 0.5 s.
  meadow.engine.time().timeScale = 0;
  for (int frame = 0; frame < 40; ++frame) {
    meadow.Step();
    forest.Step();
  }
  EXPECT_THAT(notes, ElementsAre("fox"));
  // Each engine's components write into that engine's journal.
  const std::vector<std::string>& meadowNotes = meadow.journal();
  const std::vector<std::string>& forestNotes = forest.journal();
  // Updates go on at a time scale of zero; only scaled time stops.
  EXPECT_EQ(std::count(meadowNotes.begin(), meadowNotes.end(), "Hare:update"), 40);
  EXPECT_EQ(std::count(forestNotes.begin(), forestNotes.end(), "Fox:update"), 40);
  EXPECT_EQ(std::count(meadowNotes.begin(), meadowNotes.end(), "Fox:update"), 0);
  EXPECT_EQ(std::count(forestNotes.begin(), forestNotes.end(), "Hare:update"), 0);
  meadow.engine.time().timeScale = 1;
  meadow.Step(40);
  EXPECT_THAT(notes, ElementsAre("fox", "hare"));

  // Ending an object in one engine leaves the other alone.
  meadow.engine.Destroy(hare);
  // Destroy takes effect with the frame, so the handle is checked after a step.
  meadow.Step();
  EXPECT_FALSE(hareRef);
  EXPECT_EQ(foxRef.get(), &fox);
}

}  // namespace
}  // namespace tales::testing
