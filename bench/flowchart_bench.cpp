// One run of a block of N commands that all finish at once, as a tale's start block does.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/engine_types.h"
#include "engine/engine.h"
#include "flowchart/flowchart.h"

namespace {

// Builds a scene file whose Start block holds state.range(0) commands and loads it once, so the
// timed loop covers only ExecuteBlock.
void RunInstantBlock(benchmark::State& state) {
  tales::RegisterEngineTypes();
  // The process id keeps runs going on side by side from writing over each other's file.
  auto file = std::filesystem::temp_directory_path() /
              ("tales-flowchart-bench-" + std::to_string(getpid()) + ".json");
  std::string commands;
  // Each command brings its own leading comma, as it follows the Block entry in the components
  // array; with none the JSON is still valid.
  for (int i = 0; i < state.range(0); ++i)
    commands += R"(,{"type": "SetVariable", "variable": "v", "value": {"variable": "w"}})";
  // The unnamed stream closes at the end of this statement, so the text is flushed before the
  // scene loads.
  std::ofstream(file) << R"({"objects": [{"name": "Story", "components": [{"type": "Flowchart",
    "variables": {"v": "", "w": "text"}}], "children": [{"name": "Start", "components": [
    {"type": "Block"})" + commands +
                             "]}]}]}";
  tales::Engine engine;
  engine.RegisterScene({"Story", "Scenes/Story", file});
  engine.LoadSceneNow("Story");
  auto& flowchart = *engine.Find("Story")->GetComponent<tales::Flowchart>();
  for (auto _ : state)
    benchmark::DoNotOptimize(flowchart.ExecuteBlock("Start"));
  // Counts commands, not block runs: 5 iterations of 100 commands give 500 items, so rates compare
  // across sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove(file);
}
BENCHMARK(RunInstantBlock)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
