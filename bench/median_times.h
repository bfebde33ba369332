#pragma once
// A console reporter that also keeps the time of each benchmark, in seconds, by its name: the
// median when it is repeated. The programs that compare themselves with an outside program
// print their comparison from it after the runs.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tales {

class MedianTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
      seconds[run.run_name.function_name] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  std::map<std::string, double> seconds;
};

}  // namespace tales
