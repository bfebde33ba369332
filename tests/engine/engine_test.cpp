/*
 * Drives a real engine frame by frame and checks the order of what happened against lines its
 * components wrote. Fixture tests change objects directly, call world.Step to let frames pass,
 * then read the journal, which Recorder hooks fill through the engine's Journal service.
 * Expectations before a Step cover what takes effect at once, those after it what waits for a
 * frame. Clearing the journal marks where the next check begins. The timing numbers rest on frames
 * of 1/60 second, so 60 steps at timeScale 1 make one scaled second. Scene tests feed JSON text to
 * the engine under a scene name.
 */
#include "engine/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "base/log.h"
#include "engine/engine_test_types.h"
#include "engine/scene_loader.h"
#include "support/world.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;

class EngineTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the World already exists when Recorder is
  // registered. The registry is global and the fixture is built anew for each test, so the same
  // registration is repeated within one process.
  EngineTest() { RegisterTestTypes(); }
  World world;
  // This reference and the next point into world, which must stay declared above them because
  // members are initialised in declaration order.
  Engine& engine = world.engine;
  std::vector<std::string>& journal = world.journal();
};

TEST_F(EngineTest, HooksRunInOrderAndNewComponentsStartNextFrame) {
  GameObject& a = engine.CreateObject("A");
  a.AddComponent<Recorder>();
  EXPECT_THAT(journal, ElementsAre("A:create", "A:enable"));
  world.Step();
  EXPECT_THAT(journal, ElementsAre("A:create", "A:enable", "A:start", "A:update"));

  journal.clear();
  // The object has already started, so switching it back on gives enable and update but no second
  // start. The frame spent inactive adds no line.
  a.SetActive(false);
  world.Step();
  a.SetActive(true);
  world.Step();
  EXPECT_THAT(journal, ElementsAre("A:disable", "A:enable", "A:update"));

  journal.clear();
  a.GetComponent<Recorder>()->SetEnabled(false);
  world.Step();
  EXPECT_THAT(journal, ElementsAre("A:disable"));
}

TEST_F(EngineTest, ComponentsStartOnceAndNotAtAllWhenGoneBeforeTheirFirstFrame) {
  GameObject& toggled = engine.CreateObject("Toggled");
  toggled.AddComponent<Recorder>();
  toggled.SetActive(false);
  toggled.SetActive(true);
  engine.CreateObject("Gone").AddComponent<Recorder>();
  // The journal is cleared after this call, so the absence of Gone:disable below shows that
  // disable ran inside Destroy, while destroy waits for the end of the frame and follows Toggled's
  // update.
  engine.Destroy(*engine.Find("Gone"));
  journal.clear();
  world.Step();
  EXPECT_THAT(journal, ElementsAre("Toggled:start", "Toggled:update", "Gone:destroy"));

  // Switched off until after its first frame: it starts when it is switched on again.
  GameObject& late = engine.CreateObject("Late");
  late.AddComponent<Recorder>();
  late.SetActive(false);
  world.Step();
  journal.clear();
  late.SetActive(true);
  world.Step();
  // SetActive itself writes Late:enable. Late:start precedes Toggled:update although Toggled is
  // older, because waiting starts run before the updates of a frame.
  EXPECT_THAT(journal, ElementsAre("Late:enable", "Late:start", "Toggled:update", "Late:update"));
}

TEST_F(EngineTest, FindSeesActiveObjectsButPathsSeeInactiveChildren) {
  GameObject& star = engine.CreateObject("Star");
  GameObject& three = engine.CreateObject("3", &star);
  GameObject& on = engine.CreateObject("on", &three);
  on.tag = "Lamp";
  // The child keeps its own active flag but is now inactive through its parent. A path from star
  // still reaches it, while the engine's searches by name and tag pass over it.
  three.SetActive(false);

  EXPECT_EQ(star.Find("3/on"), &on);
  EXPECT_EQ(engine.Find("on"), nullptr);
  EXPECT_EQ(engine.FindWithTag("Lamp"), nullptr);
  three.SetActive(true);
  EXPECT_EQ(engine.Find("on"), &on);
  // A path given to the engine begins with the root's name, whereas the path given to star above
  // begins with its child.
  EXPECT_EQ(engine.Find("Star/3/on"), &on);
  EXPECT_EQ(engine.FindWithTag("Lamp"), &on);
  EXPECT_FALSE(on.activeSelf() && !on.activeInHierarchy());
}

TEST_F(EngineTest, WorldTransformFollowsParents) {
  GameObject& parent = engine.CreateObject("Parent");
  parent.transform.localPosition = {10, 0, 0};
  parent.transform.localRotation = 90;
  parent.transform.localScale = {2, 2, 1};
  GameObject& child = engine.CreateObject("Child", &parent);
  child.transform.localPosition = {1, 0, 0};

  // Scale comes first, then rotation, then the parent's position: (1, 0) doubles to (2, 0), turns
  // by 90 degrees to (0, 2) and moves to (10, 2).
  Vec3 position = child.WorldPosition();
  EXPECT_NEAR(position.x, 10, 1e-5);
  EXPECT_NEAR(position.y, 2, 1e-5);
  // The setter undoes the same steps in reverse: (10, 4) less (10, 0) is (0, 4), turned back it is
  // (4, 0), and halved it is (2, 0).
  child.SetWorldPosition({10, 4, 0});
  EXPECT_NEAR(child.transform.localPosition.x, 2, 1e-5);
  EXPECT_NEAR(child.transform.localPosition.y, 0, 1e-5);
  EXPECT_FLOAT_EQ(child.WorldRotation(), 90);
}

TEST_F(EngineTest, DestroyIsDeferredAndEmptiesHandles) {
  GameObject& a = engine.CreateObject("A");
  GameObject& child = engine.CreateObject("Child", &a);
  a.AddComponent<Recorder>();
  ObjectRef handle = a.ref();
  // Only the parent is destroyed below, so this handle going empty shows that children go with it.
  ObjectRef childHandle = child.ref();
  world.Step();
  journal.clear();

  engine.Destroy(a);
  engine.Destroy(a);  // a second request is skipped
  EXPECT_TRUE(handle) << "still there until the end of the frame";
  EXPECT_EQ(engine.Find("A"), nullptr) << "but no longer found";
  world.Step();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_THAT(journal, ElementsAre("A:disable", "A:destroy"));

  // A new object in the freed slot does not revive the old handle.
  engine.CreateObject("B");
  EXPECT_FALSE(handle);
}

TEST_F(EngineTest, InstantiateRemapsReferencesInsideTheCopy) {
  GameObject& outside = engine.CreateObject("Outside");
  GameObject& original = engine.CreateObject("Template");
  GameObject& inner = engine.CreateObject("Inner", &original);
  auto& rootRecorder = original.AddComponent<Recorder>();
  // This reference points into the tree being copied, the inner one points out of it. The copy
  // must aim the first at its own Inner and leave the second on Outside.
  rootRecorder.partner = inner.ref();
  rootRecorder.label = "root";
  auto& innerRecorder = inner.AddComponent<Recorder>();
  innerRecorder.partner = outside.ref();
  original.SetActive(false);

  GameObject& copy = engine.Instantiate(original);
  copy.SetActive(true);
  auto* copiedRoot = copy.GetComponent<Recorder>();
  auto* copiedInner = copy.Child("Inner")->GetComponent<Recorder>();
  EXPECT_EQ(copiedRoot->label, "root");
  EXPECT_EQ(copiedRoot->partner.get(), copy.Child("Inner"));
  EXPECT_EQ(copiedInner->partner.get(), &outside);
  EXPECT_NE(copy.Child("Inner"), &inner);
  EXPECT_EQ(rootRecorder.partner.get(), &inner) << "the template is untouched";
}

// The suspended routine keeps only a reference to notes, so the vector must outlive every resume.
// One note follows each wait, so the list shows how far the routine has come.
Routine WaitThenNote(double seconds, std::vector<std::string>& notes) {
  notes.push_back("begin");
  co_await WaitSeconds(seconds);
  notes.push_back("after wait");
  co_await NextFrame();
  notes.push_back("next frame");
  co_await EndOfFrame();
  notes.push_back("end of frame");
}

TEST_F(EngineTest, RoutinesWaitInScaledTime) {
  std::vector<std::string> notes;
  auto& owner = engine.CreateObject("Owner").AddComponent<Recorder>();
  // StartRoutine runs the body at once up to its first wait, which is why "begin" is there before
  // any frame.
  owner.StartRoutine(WaitThenNote(1.0, notes));
  EXPECT_THAT(notes, ElementsAre("begin"));

  engine.time().timeScale = 0;
  world.Step(120);
  EXPECT_THAT(notes, ElementsAre("begin")) << "a paused game holds scaled waits";

  engine.time().timeScale = 1;
  // The 120 paused frames counted for nothing. These 59 frames make 59/60 of a second, just short
  // of the wait, and the next one completes it.
  world.Step(59);
  EXPECT_THAT(notes, ElementsAre("begin"));
  world.Step();
  EXPECT_THAT(notes, ElementsAre("begin", "after wait"));
  // One step yields two notes: an end-of-frame wait begun during a frame resumes when that same
  // frame closes.
  world.Step();
  EXPECT_THAT(notes, ElementsAre("begin", "after wait", "next frame", "end of frame"));
}

// Begins one wait from the hook it is told, noting the frame before the wait and after it.
struct WaitProbe : Component {
  // Selects who begins the wait. No hook acts on Outside; there the test calls Begin itself before
  // the first step.
  enum class From { Outside, Start, Update, Routine, DelayedCall } from = From::Outside;
  WaitKind kind = WaitKind::NextFrame;
  // Holds the frame number at which the wait began and then the one at which it resumed, so a
  // finished probe has two entries.
  std::vector<long long> frames;

  // Begin is described by name because the DelayedCall case reaches it through Invoke.
  static void Describe(TypeBuilder<WaitProbe>& type) { type.Method("Begin", &WaitProbe::Begin); }
  void OnStart() override {
    if (from == From::Start) Begin();
    if (from == From::Routine) StartRoutine(WaitInsideARoutine());
    if (from == From::DelayedCall) Invoke("Begin", 0);
  }
  void OnUpdate() override {
    // Begin fills frames before its routine first suspends, so this check keeps later updates from
    // starting another wait.
    if (from == From::Update && frames.empty()) Begin();
  }
  void Begin() { StartRoutine(Wait()); }
  Routine Wait() {
    frames.push_back(engine().time().frameCount);
    // Zero seconds and a condition that already holds are the edge cases: both must still give up
    // the frame and resume in the next one.
    switch (kind) {
      case WaitKind::NextFrame:
        co_await NextFrame();
        break;
      case WaitKind::EndOfFrame:
        co_await EndOfFrame();
        break;
      case WaitKind::ScaledSeconds:
        co_await WaitSeconds(0);
        break;
      case WaitKind::Condition:
        co_await WaitUntil([] { return true; });
        break;
    }
    frames.push_back(engine().time().frameCount);
  }
  // The leading wait makes Wait begin in a resumed routine instead of a hook. Started in frame 1,
  // it wakes in frame 2, notes 2, and a one-frame wait then notes 3.
  Routine WaitInsideARoutine() {
    co_await NextFrame();
    co_await Wait();
  }
};

TEST_F(EngineTest, AOneFrameWaitResumesInTheNextFrameWhereverItBegan) {
  TypeRegistry::Global().Register<WaitProbe>("EngineTestWaitProbe");
  using From = WaitProbe::From;
  // The frame count is 0 before the first step, so a wait begun outside reads 0, 1 and one begun
  // by a hook in the first frame reads 1, 2. End-of-frame rows hold the same number twice.
  const struct {
    const char* what;
    From from;
    WaitKind kind;
    long long begun, resumed;
  } cases[] = {
      {"next frame, outside a frame", From::Outside, WaitKind::NextFrame, 0, 1},
      {"next frame, from the first-frame start", From::Start, WaitKind::NextFrame, 1, 2},
      {"next frame, from the every-frame hook", From::Update, WaitKind::NextFrame, 1, 2},
      {"next frame, from a routine", From::Routine, WaitKind::NextFrame, 2, 3},
      {"next frame, from a delayed call", From::DelayedCall, WaitKind::NextFrame, 1, 2},
      {"no seconds, from the first-frame start", From::Start, WaitKind::ScaledSeconds, 1, 2},
      {"a condition that holds, from the every-frame hook", From::Update, WaitKind::Condition, 1,
       2},
      {"end of frame, from the first-frame start", From::Start, WaitKind::EndOfFrame, 1, 1},
      {"end of frame, from a routine", From::Routine, WaitKind::EndOfFrame, 2, 2},
  };
  for (const auto& c : cases) {
    // A World of its own starts each case at frame 0, with no earlier probe running beside it.
    World fresh;
    auto& probe = fresh.engine.CreateObject("Probe").AddComponent<WaitProbe>();
    // These fields can still be set after AddComponent because OnStart and OnUpdate wait for the
    // first frame.
    probe.from = c.from;
    probe.kind = c.kind;
    if (c.from == From::Outside) probe.Begin();
    // Four frames run past the latest expected resume, frame 3, so a surplus entry would show up
    // as well.
    fresh.Step(4);
    EXPECT_THAT(probe.frames, ElementsAre(c.begun, c.resumed)) << c.what;
  }
}

Routine Inner(std::vector<std::string>& notes) {
  co_await NextFrame();
  notes.push_back("inner");
}

// The condition reads ready through the reference each time it is checked, so the test can release
// the routine by changing its own variable between frames.
Routine Outer(std::vector<std::string>& notes, bool& ready) {
  co_await Inner(notes);
  notes.push_back("outer");
  co_await WaitUntil([&] { return ready; });
  notes.push_back("ready");
}

TEST_F(EngineTest, RoutinesAwaitRoutinesAndConditionsAndStopWithTheirObject) {
  std::vector<std::string> notes;
  bool ready = false;
  GameObject& object = engine.CreateObject("Owner");
  auto& owner = object.AddComponent<Recorder>();
  owner.StartRoutine(Outer(notes, ready));
  world.Step(3);
  EXPECT_THAT(notes, ElementsAre("inner", "outer"));
  ready = true;
  world.Step();
  EXPECT_THAT(notes, ElementsAre("inner", "outer", "ready"));

  notes.clear();
  ready = false;
  owner.StartRoutine(Outer(notes, ready));
  // No frame passes between these two calls. Had the routine survived, "inner" would appear in the
  // first of the three steps, so an empty list also shows that switching the object on again does
  // not bring it back.
  object.SetActive(false);
  object.SetActive(true);
  world.Step(3);
  EXPECT_TRUE(notes.empty()) << "deactivation stops the routines of the object";
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
  struct Stepper : Component {
    int steps = 0;
    void OnFixedUpdate() override { ++steps; }
  };
  TypeRegistry::Global().Register<Stepper>("EngineTestStepper");
  auto& stepper = engine.CreateObject("S").AddComponent<Stepper>();
  // 60 frames are one second and give 50 fixed steps, one for every 0.02 scaled seconds.
  world.Step(60);
  EXPECT_EQ(stepper.steps, 50);
  engine.time().timeScale = 0;
  world.Step(60);
  EXPECT_EQ(stepper.steps, 50);
  engine.time().timeScale = 2;
  // 30 frames are half a real second, which timeScale 2 turns into one scaled second: 50 more
  // steps on top of the 50 so far.
  world.Step(30);
  EXPECT_EQ(stepper.steps, 100);
}

TEST_F(EngineTest, MessagesReachEveryComponentAndMissingReceiversAreFine) {
  GameObject& a = engine.CreateObject("A");
  a.AddComponent<Recorder>();
  a.AddComponent<Text>();
  journal.clear();

  // Messages are delivered at once, with no step needed. Count takes an int but is sent text: "7"
  // arrives as 7 and "seven" as 0. A name that matches no method adds no line.
  a.SendMessage("Ping");
  a.SendMessage("Say", std::string("привет"));
  a.SendMessage("Count", std::string("7"));
  a.SendMessage("Count", std::string("seven"));  // unreadable: the default
  a.SendMessage("NoSuchMethod");
  EXPECT_THAT(journal, ElementsAre("A:ping", "A:say привет", "A:count 7", "A:count 0"));
}

TEST_F(EngineTest, ComponentsAreAddedByTheirTypesName) {
  GameObject& a = engine.CreateObject("A");
  // Adding by name returns a base reference to the very component GetComponent finds, and it runs
  // create and enable at once, as the typed form does.
  Component& added = a.AddComponent("Recorder");
  EXPECT_EQ(&added, a.GetComponent<Recorder>());
  EXPECT_THAT(journal, ElementsAre("A:create", "A:enable"));
}

TEST(EngineDeathTest, AddingAComponentOfATypeNoOneRegisteredIsAProgrammingError) {
#ifdef NDEBUG
  GTEST_SKIP() << "asserts are compiled out of this build";
#endif
  // In this style the child process runs the test from its beginning instead of carrying on from a
  // bare fork. The assert ends the child, and the parent matches its error output.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  World world;
  GameObject& a = world.engine.CreateObject("A");
  EXPECT_DEATH(a.AddComponent("Nope"), "no component type of that name");
}

TEST_F(EngineTest, TheNextTimedWakeIsTheFirstScaledWaitOrDelayedCallInRealSeconds) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  auto& owner = engine.CreateObject("Owner").AddComponent<Recorder>();
  world.Step(1);  // the owner's start is behind it
  EXPECT_EQ(engine.SecondsUntilDue(), kNever);
  std::vector<std::string> notes;
  owner.StartRoutine(WaitThenNote(3.0, notes));
  EXPECT_DOUBLE_EQ(engine.SecondsUntilDue(), 3.0);
  // The earlier of the two entries decides, so 3.0 gives way to 2.0.
  owner.Invoke("Ping", 2.0);
  EXPECT_DOUBLE_EQ(engine.SecondsUntilDue(), 2.0);
  // The remaining 2.0 scaled seconds divided by 0.5 make 4.0 real ones. At scale 0 they would
  // never pass, hence infinity.
  engine.time().timeScale = 0.5;  // scaled seconds pass at half the real rate
  EXPECT_DOUBLE_EQ(engine.SecondsUntilDue(), 4.0);
  engine.time().timeScale = 0;
  EXPECT_EQ(engine.SecondsUntilDue(), kNever) << "a paused game has nothing due";
  engine.time().timeScale = 1;
  // A waiting start outranks the timed entries: the answer is 0 although the nearest of them is
  // still 2 seconds away.
  engine.CreateObject("Late").AddComponent<Recorder>();
  EXPECT_EQ(engine.SecondsUntilDue(), 0) << "a component waits to start";
}

TEST_F(EngineTest, DelayedCallsWaitScaledSecondsAndDieWithTheirObject) {
  GameObject& a = engine.CreateObject("A");
  auto& recorder = a.AddComponent<Recorder>();
  GameObject& b = engine.CreateObject("B");
  b.AddComponent<Recorder>().Invoke("Ping", 0.5);
  recorder.Invoke("Ping", 0.5);
  recorder.Invoke("Missing", 0.1);
  // The capture begins after the Invoke calls, so the line about Missing must be written when that
  // call falls due, not when it was asked for.
  LogCapture log;
  engine.Destroy(b);
  auto pings = [this] {
    return std::count_if(journal.begin(), journal.end(),
                         [](const std::string& line) { return line.ends_with("ping"); });
  };
  engine.time().timeScale = 0;
  world.Step(60);
  EXPECT_EQ(pings(), 0);
  engine.time().timeScale = 1;
  // 30 frames are exactly the 0.5 seconds asked for; the paused frames before them did not count.
  world.Step(30);
  EXPECT_EQ(pings(), 1) << "A pings; B was destroyed before its call";
  EXPECT_THAT(log.lines(), ElementsAre("Delayed call of Missing: Recorder has no such method"));
}

TEST_F(EngineTest, WorkHandedOverFromAnotherThreadRunsAtTheNextFrameStartBeforeInput) {
  struct Watcher : Component {
    void OnUpdate() override {
      engine().Service<Journal>().lines.push_back(
          engine().input().pressedThisFrame() ? "update pressed" : "update");
    }
  };
  TypeRegistry::Global().Register<Watcher>("EngineTestWatcher");
  engine.CreateObject("W").AddComponent<Watcher>();
  world.Step();
  journal.clear();
  // The worker only posts. The posted function runs on the thread that steps the world, so the
  // journal is never written from two threads.
  std::thread worker([this] {
    engine.mainThread().Post([this] {
      journal.push_back("handed over");
      engine.input().Report(true, {1, 1});
    });
  });
  // Joining first makes sure the work is queued before the step that should run it.
  worker.join();
  EXPECT_TRUE(journal.empty()) << "nothing runs between frames";
  world.Step(2);
  // Input reported by the posted work belongs to the frame about to run: its update sees the
  // press, and the second frame's update no longer does.
  EXPECT_THAT(journal, ElementsAre("handed over", "update pressed", "update"));
}

// ---------------------------------------------------------------------------------------------
// Scenes.

constexpr std::string_view kMenu = R"({
  "objects": [
    {"name": "Menu", "id": "menu", "components": [{"type": "Recorder", "partner": "#title"}],
     "children": [{"name": "Title", "id": "title", "components": [{"type": "Text", "text": "Hi"}]}]}
  ]})";

constexpr std::string_view kTale = R"({
  "objects": [{"name": "Tale", "components": [{"type": "Recorder", "partner": "Tale/Page"}],
               "children": [{"name": "Page", "active": false}]}]})";

TEST_F(EngineTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  world.LoadScene("Menu", kMenu);
  GameObject& manager = engine.CreateObject("Manager");
  engine.DontDestroyOnLoad(manager);
  auto* menu = engine.Find("Menu")->GetComponent<Recorder>();
  // The menu names its partner by id, "#title", while the Tale scene uses a path. Both forms end
  // as handles to loaded objects.
  EXPECT_EQ(menu->partner.get(), engine.Find("Menu/Title"));
  ObjectRef menuRef = menu->gameObject().ref();

  std::vector<std::string> heard;
  engine.AddSceneLoadedListener([&](const SceneInfo& scene, LoadSceneMode) {
    // The new objects exist but have not had their first frame.
    heard.push_back(scene.name + " " + scene.path + " " +
                    std::to_string(engine.Find("Tale") != nullptr));
  });
  world.AddScene("Tale", kTale, "Scenes/Tales/Tale");
  // This only asks for the load. The scenes are exchanged during the step below, so the listener
  // has to be in place before it.
  engine.LoadScene("Tale");
  journal.clear();
  world.Step();
  // The final 1 is the result of Find printed as a number: Tale can already be found when the
  // listener is called.
  EXPECT_THAT(heard, ElementsAre("Tale Scenes/Tales/Tale 1"));
  EXPECT_FALSE(menuRef);
  EXPECT_EQ(engine.Find("Manager"), &manager);
  EXPECT_EQ(engine.ActiveScene().name, "Tale");
  world.Step();
  EXPECT_EQ(journal.back(), "Tale:update");
  // Page is saved inactive, so a path reference may lead to an object that a search by bare name
  // would miss.
  EXPECT_EQ(engine.Find("Tale")->GetComponent<Recorder>()->partner.get(),
            engine.Find("Tale")->Child("Page"));
}

TEST_F(EngineTest, AdditiveLoadKeepsTheOpenSceneAndUnloadingClosesOnlyThatOne) {
  SceneInfo menu = world.LoadScene("Menu", kMenu);
  world.AddScene("Tale", kTale);
  engine.LoadScene("Tale", LoadSceneMode::Additive);
  world.Step();
  EXPECT_NE(engine.Find("Menu"), nullptr);
  EXPECT_NE(engine.Find("Tale"), nullptr);
  ASSERT_EQ(engine.OpenScenes().size(), 2u);

  // Open scenes are listed in the order they were opened, so index 1 is the added one.
  SceneInfo tale = engine.OpenScenes()[1];
  journal.clear();
  // The Now form runs the disable and destroy hooks before it returns; no step is needed.
  EXPECT_TRUE(engine.UnloadSceneNow(tale.id));
  EXPECT_THAT(journal, ElementsAre("Tale:disable", "Tale:destroy"));
  EXPECT_EQ(engine.Find("Tale"), nullptr);
  EXPECT_NE(engine.Find("Menu"), nullptr);
  // An id that is already closed and the persistent scene both give false instead of an error.
  EXPECT_FALSE(engine.UnloadSceneNow(tale.id));
  EXPECT_FALSE(engine.UnloadSceneNow(kPersistentScene));

  EXPECT_TRUE(engine.UnloadSceneNow(menu.id));
  EXPECT_TRUE(engine.OpenScenes().empty());
  // With no scene open, the active scene has id 0.
  EXPECT_EQ(engine.ActiveScene().id, 0u);
}

TEST_F(EngineTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  world.LoadScene("Menu", kMenu);
  world.AddScene("Tale", kTale);
  // Without a mode the load replaces the open scene, so Menu must stay until activation is
  // allowed.
  auto operation = engine.LoadSceneAsync("Tale");
  operation->allowSceneActivation = false;
  world.Step(10);
  EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
  EXPECT_FALSE(operation->isDone());
  EXPECT_NE(engine.Find("Menu"), nullptr);
  EXPECT_EQ(engine.Find("Tale"), nullptr);

  // Permission alone changes nothing; the next step activates the scene and finishes the
  // operation.
  operation->allowSceneActivation = true;
  world.Step();
  EXPECT_TRUE(operation->isDone());
  EXPECT_FLOAT_EQ(operation->progress(), 1);
  EXPECT_EQ(engine.Find("Menu"), nullptr);
  EXPECT_NE(engine.Find("Tale"), nullptr);
}

TEST_F(EngineTest, BackgroundLoadsNotBegunYetBeginHighestPriorityFirst) {
  world.AddScene("Menu", kMenu);
  world.AddScene("Tale", kTale);
  world.AddScene("Empty", R"({"objects": []})");
  world.Step();
  std::vector<std::string> order;
  engine.AddSceneLoadedListener(
      [&](const SceneInfo& scene, LoadSceneMode) { order.push_back(scene.name); });
  // No step separates the three requests, so none has begun when they are ordered. They are asked
  // for as -1, default and 5 but open from the highest down, which places the default between the
  // other two.
  engine.LoadSceneAsync("Empty", LoadSceneMode::Additive, -1);
  engine.LoadSceneAsync("Menu", LoadSceneMode::Additive);
  engine.LoadSceneAsync("Tale", LoadSceneMode::Additive, 5);
  world.Step(2);
  EXPECT_THAT(order, ElementsAre("Tale", "Menu", "Empty"));
}

TEST(SpriteFiles, APictureOfTheFolderOrADrawingOfTheClipArt) {
  std::filesystem::path folder = "/books/Kolobok";
  // A "file" is joined to the folder passed in and leaves drawing empty. A "drawing" ignores that
  // folder, is joined to kDrawingsFolder, and keeps its relative path in the drawing field.
  SpriteRef svg = ReadSprite("sky", nlohmann::json{{"file", "art/sky.svg"}}, folder);
  EXPECT_EQ(svg->shape, SpriteShape::Image);
  EXPECT_EQ(svg->file, folder / "art/sky.svg");
  EXPECT_TRUE(svg->drawing.empty());
  SpriteRef bug =
      ReadSprite("bug", {{"drawing", "animals/bugs/ladybug_01.svg"}, {"size", {2, 1}}}, folder);
  EXPECT_EQ(bug->shape, SpriteShape::Image);
  EXPECT_EQ(bug->file, std::filesystem::path(kDrawingsFolder) / "animals/bugs/ladybug_01.svg");
  EXPECT_EQ(bug->drawing, "animals/bugs/ladybug_01.svg");
  EXPECT_EQ(bug->size, (Vec2{2, 1}));
}

TEST_F(EngineTest, BrokenScenesFailWithTheirPlaceAndKeepTheOpenScene) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Messages give the file, the object's path, the component and the field. With "objects" given
  // twice the later value, 7, is the one reported. The 30-digit font size is refused as not being
  // a whole number, with the same words as the text "big".
  const Case cases[] = {
      {R"({"objects": [)", "Broken.json: not valid JSON"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "Broken.json: object 'A': unknown component Nope"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B",
          "components": [{"type": "Text", "colour": "#fff"}]}]}]})",
       "Broken.json: object 'A/B': Text: unknown field colour"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": "big"}]}]})",
       "Broken.json: object 'A': Text: fontSize: expected a whole number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Text",
          "fontSize": 123456789012345678901234567890}]}]})",
       "Broken.json: object 'A': Text: fontSize: expected a whole number"},
      {R"({"objects": [{"name": "A"}], "objects": 7})", "Broken.json: objects: expected a list"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "partner": "#gone"}]}]})",
       "Broken.json: object 'A': Recorder: partner: no object with id #gone"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "partner": "A/B"}]}]})",
       "Broken.json: object 'A': Recorder: partner: no object at A/B"},
      {R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "x"}]}]})",
       "Broken.json: object 'A': SpriteRenderer: sprite: no sprite named x"},
      // Downloaded scenes must not reach files outside their own folder.
      {R"({"sprites": {"x": {"file": "../../secret.png"}}, "objects": []})",
       "Broken.json: sprite 'x': file: ../../secret.png is not a path inside the scene's folder"},
      {R"({"sprites": {"x": {"file": "art/../../secret.png"}}, "objects": []})",
       "sprite 'x': file: art/../../secret.png is not a path inside the scene's folder"},
      {R"({"sounds": {"s": {"file": "/etc/passwd"}}, "objects": []})",
       "Broken.json: sound 's': file: /etc/passwd is not a path inside the scene's folder"},
      // A drawing is a clip-art SVG, named by its path in the clip-art folder.
      {R"({"sprites": {"x": {"drawing": "/etc/fox.svg"}}})",
       "Broken.json: sprite 'x': drawing: /etc/fox.svg is not the path of an .svg file under "
       "/usr/share/openclipart/svg"},
      {R"({"sprites": {"x": {"drawing": "animals/../../../etc/fox.svg"}}})",
       "sprite 'x': drawing: animals/../../../etc/fox.svg is not the path of an .svg file"},
      {R"({"sprites": {"x": {"drawing": "animals/fox.png"}}})",
       "sprite 'x': drawing: animals/fox.png is not the path of an .svg file"},
      {R"({"sprites": {"x": {"drawing": ""}}})", "sprite 'x': drawing:  is not the path"},
      {R"({"sprites": {"x": {"drawing": 7}}})", "sprite 'x': drawing: expected a text"},
      {R"({"sprites": {"x": {"drawing": "animals/fox.svg", "file": "fox.png"}}})",
       "sprite 'x': file and drawing: a sprite shows one picture"},
  };
  world.LoadScene("Menu", kMenu);
  std::size_t objects = engine.ObjectCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Each round gives the name Broken a new text, so one scene name serves all cases.
    world.AddScene("Broken", c.json);
    try {
      engine.LoadSceneNow("Broken");
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      // The message is searched for inside the error because some cases leave out the file name or
      // the end of the sentence.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_NE(engine.Find("Menu/Title"), nullptr);
    EXPECT_EQ(engine.ObjectCount(), objects) << "nothing of the broken scene is left";
  }

  // A broken scene asked for during a frame is logged, and the menu stays.
  LogCapture log;
  // Broken still holds the text of the last case. Here the failure arises inside Step, which logs
  // one line where LoadSceneNow would throw.
  engine.LoadScene("Broken");
  world.Step();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(engine.Find("Menu"), nullptr);
}

TEST_F(EngineTest, ASceneReadsAsItsJsonHoldsIt) {
  // A name given twice keeps its last value; problems come in the order of the names.
  const SceneEntry& entry = world.AddScene("Twice", R"({"objects": [
      {"name": "First", "name": "Last", "zeta": 1, "alpha": 2,
       "components": [{"type": "Text", "fontSize": 10, "text": "a", "fontSize": 20}]}]})");
  std::vector<std::string> problems;
  SceneBuilder builder(engine);
  // Problems are collected in the list instead of thrown, so the object is still built from the
  // fields that are known.
  auto document = builder.BuildKeepingProblems(entry, problems);
  ASSERT_EQ(document->roots.size(), 1u);
  EXPECT_EQ(document->roots[0]->name, "Last");
  auto* text = document->roots[0]->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->fontSize, 20);
  EXPECT_EQ(text->text, "a");
  // The text has zeta before alpha, yet alpha is reported first. Both lines use the name Last, the
  // value that won.
  EXPECT_THAT(problems, ElementsAre(::testing::EndsWith("object 'Last': unknown field alpha"),
                                    ::testing::EndsWith("object 'Last': unknown field zeta")));
  // The document is never opened as a scene here, so the test hands its objects back itself.
  builder.Discard(*document);
}

}  // namespace
}  // namespace tales::testing
