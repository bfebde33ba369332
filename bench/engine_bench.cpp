// The frame loop against a plain loop over the same components, routines that wait a frame at a
// time, and scene loading against the JSON parse alone.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/engine_types.h"
#include "engine/engine.h"

namespace tales {
namespace {

class Spinner : public Component {
 public:
  float speed = 90;
  static void Describe(TypeBuilder<Spinner>& type) { type.Field("speed", &Spinner::speed); }
  void OnUpdate() override { gameObject().transform.localRotation += speed * 0.016f; }
};

// Each object runs a routine that waits one frame at a time, for good.
class Ticker : public Component {
 public:
  long long ticks = 0;
  void OnStart() override { StartRoutine(Tick()); }

 private:
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
};

void Register() {
  RegisterEngineTypes();
  TypeRegistry::Global().Register<Spinner>("Spinner");
  TypeRegistry::Global().Register<Ticker>("Ticker");
}

void PerObject(benchmark::State& state) {
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Frames of an engine whose range(0) objects each carry a T, once they have started.
template <class T>
void StepFrames(benchmark::State& state) {
  Register();
  Engine engine;
  for (int i = 0; i < state.range(0); ++i)
    engine.CreateObject("Object").AddComponent<T>();
  engine.Step(1.0 / 60);  // starts them
  for (auto _ : state)
    engine.Step(1.0 / 60);
  PerObject(state);
}

void BM_EngineFrame(benchmark::State& state) {
  StepFrames<Spinner>(state);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000);

// The same hook called over a vector of the same components, with no engine around it.
void BM_PlainLoop(benchmark::State& state) {
  Register();
  Engine engine;
  std::vector<Component*> components;
  for (int i = 0; i < state.range(0); ++i)
    components.push_back(&engine.CreateObject("Spinner").AddComponent<Spinner>());
  for (auto _ : state) {
    for (Component* c : components)
      c->OnUpdate();
    benchmark::ClobberMemory();
  }
  PerObject(state);
}
BENCHMARK(BM_PlainLoop)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_RoutinesEachFrame(benchmark::State& state) {
  StepFrames<Ticker>(state);
}
BENCHMARK(BM_RoutinesEachFrame)->Arg(1000)->Arg(10000)->Arg(100000);

std::string SceneOf(int objects) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < objects; ++i) {
    list.push_back({{"name", "Object " + std::to_string(i)},
                    {"position", {i % 100, i / 100, 0}},
                    {"components",
                     {{{"type", "Spinner"}, {"speed", i % 360}},
                      {{"type", "Text"}, {"text", "label " + std::to_string(i)}}}}});
  }
  return nlohmann::json{{"objects", list}}.dump(1);
}

const std::filesystem::path& SceneFile() {
  static const std::filesystem::path file = [] {
    auto path = std::filesystem::temp_directory_path() / "tales-bench-scene.json";
    std::ofstream(path) << SceneOf(10000);
    return path;
  }();
  return file;
}

void BM_SceneLoad(benchmark::State& state) {
  Register();
  Engine engine;
  engine.RegisterScene({"Big", "Scenes/Big", SceneFile()});
  std::filesystem::path empty = std::filesystem::temp_directory_path() / "tales-bench-empty.json";
  std::ofstream(empty) << R"({"objects": []})";
  engine.RegisterScene({"Empty", "Scenes/Empty", empty});
  for (auto _ : state) {
    engine.LoadSceneNow("Big");
    state.PauseTiming();
    engine.LoadSceneNow("Empty");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

// Closing a scene of N root objects: the cost per object stays the same at any size.
void BM_SceneClose(benchmark::State& state) {
  Register();
  Engine engine;
  std::filesystem::path empty = std::filesystem::temp_directory_path() / "tales-bench-empty.json";
  std::ofstream(empty) << R"({"objects": []})";
  engine.RegisterScene({"Empty", "Scenes/Empty", empty});
  for (auto _ : state) {
    state.PauseTiming();
    engine.LoadSceneNow("Empty");
    for (int i = 0; i < state.range(0); ++i)
      engine.CreateObject("Spinner").AddComponent<Spinner>();
    state.ResumeTiming();
    engine.LoadSceneNow("Empty");
  }
  PerObject(state);
}
BENCHMARK(BM_SceneClose)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_JsonParseOnly(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(SceneFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    benchmark::DoNotOptimize(nlohmann::json::parse(text.str()));
  }
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
