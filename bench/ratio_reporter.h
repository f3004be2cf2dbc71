// A console reporter that prints, after the runs, each measure's ratio to its anchor measured in
// the same run, against the ratio it is held to.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cb {

struct BenchRatio {
  std::string label;
  std::string run;     // a benchmark's full name, as the console shows it
  std::string anchor;  // the same for what it is compared with
  double goal = 0;     // 0: shown without a goal
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<BenchRatio> ratios, std::function<void()> footer = {})
      : ratios_(std::move(ratios)), footer_(std::move(footer)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.iterations > 0 && !r.error_occurred && r.run_type == Run::RT_Iteration)
        seconds_[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios to the anchors (goal in brackets):\n");
    for (const BenchRatio& r : ratios_)
      print(r);
    if (footer_) footer_();
  }

  // A measure's mean seconds an iteration, or 0 when it did not run.
  double seconds(const std::string& run) const {
    auto it = seconds_.find(run);
    return it == seconds_.end() ? 0 : it->second;
  }

 private:
  void print(const BenchRatio& r) const {
    const double a = seconds(r.run), b = seconds(r.anchor);
    if (a <= 0 || b <= 0) return;
    const double v = a / b;
    if (r.goal > 0)
      std::printf("  %-46s %7.2f  [<= %.1f] %s\n", r.label.c_str(), v, r.goal,
                  v <= r.goal ? "met" : "MISSED");
    else
      std::printf("  %-46s %7.2f\n", r.label.c_str(), v);
  }

  std::vector<BenchRatio> ratios_;
  std::function<void()> footer_;
  std::map<std::string, double> seconds_;
};

// Runs the benchmarks the command line selects with the ratios printed at the end.
inline int runWithRatios(int argc, char** argv, std::vector<BenchRatio> ratios,
                         std::function<void()> footer = {}) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(std::move(ratios), std::move(footer));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace cb
