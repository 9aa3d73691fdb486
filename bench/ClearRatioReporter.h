// Console output with one more column, x_clear: each run's CPU time over that of the plain
// clear of the same surface size, so the cost of drawing reads directly against the floor
// every frame pays.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TClearRatioReporter : public benchmark::ConsoleReporter {
 public:
  // The clear benchmarks are recognised by this function name; their first two arguments
  // (width and height) are the size key every other benchmark is matched on.
  TClearRatioReporter(std::string clearName, OutputOptions options);

  void ReportRuns(const std::vector<Run>& reports) override;

 private:
  std::string ClearName;
  std::map<std::string, double> ClearSeconds;  // by "width/height"
};
