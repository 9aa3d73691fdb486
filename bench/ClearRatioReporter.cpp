#include "ClearRatioReporter.h"

#include <utility>

namespace {

// "3840/2160/1000" -> "3840/2160".
std::string SizeKey(const std::string& args) {
  const auto first = args.find('/');
  if (first == std::string::npos) return args;
  return args.substr(0, args.find('/', first + 1));
}

// CPU time: on a busy machine it leaves out the time the benchmark waited for a processor.
double Seconds(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

// Spread and variation aggregates are not times of a frame; a ratio of them means nothing.
bool IsFrameTime(const benchmark::BenchmarkReporter::Run& run) {
  if (run.error_occurred) return false;
  return run.run_type == benchmark::BenchmarkReporter::Run::RT_Iteration || run.aggregate_name == "mean" ||
         run.aggregate_name == "median";
}

}  // namespace

TClearRatioReporter::TClearRatioReporter(std::string clearName, OutputOptions options)
    : ConsoleReporter(options), ClearName(std::move(clearName)) {}

void TClearRatioReporter::ReportRuns(const std::vector<Run>& reports) {
  std::vector<Run> runs = reports;
  if (!runs.empty() && runs.front().run_name.function_name == ClearName) {
    // With repetitions the floor is their mean, whether or not the single runs are shown.
    double total = 0;
    int count = 0;
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.aggregate_name == "mean") {
        total = Seconds(run);
        count = 1;
        break;
      }
      if (run.run_type == Run::RT_Iteration) {
        total += Seconds(run);
        ++count;
      }
    }
    if (count > 0) ClearSeconds[SizeKey(runs.front().run_name.args)] = total / count;
  }
  for (Run& run : runs) {
    const auto clear = ClearSeconds.find(SizeKey(run.run_name.args));
    if (clear == ClearSeconds.end() || !IsFrameTime(run) || clear->second <= 0) continue;
    run.counters["x_clear"] = benchmark::Counter(Seconds(run) / clear->second);
  }
  ConsoleReporter::ReportRuns(runs);
}
