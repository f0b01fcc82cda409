#pragma once
// Two paths timed in turn within each iteration, so that a busy machine slows them alike. Times
// are the thread's CPU time: on a loaded machine wall time mostly measures the other processes.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

namespace fc::bench {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class Paired {
 public:
  // Call between the parts of an iteration: start, after ours, after the baseline.
  void Start() { mark_ = ThreadSeconds(); }
  void OursDone() { ours_ += Lap(); }
  void BaselineDone() { baseline_ += Lap(); }

  // Counters <ours>_<unit>, <baseline>_<unit> and ratio (ours over the baseline), per iteration.
  void Report(benchmark::State& state, const std::string& ours, const std::string& baseline, double unitsPerSecond) {
    const double n = static_cast<double>(state.iterations());
    state.counters[ours] = ours_ * unitsPerSecond / n;
    state.counters[baseline] = baseline_ * unitsPerSecond / n;
    state.counters["ratio"] = baseline_ > 0 ? ours_ / baseline_ : 0;
  }

 private:
  double Lap() {
    const double now = ThreadSeconds();
    const double lap = now - mark_;
    mark_ = now;
    return lap;
  }
  double mark_ = 0, ours_ = 0, baseline_ = 0;
};

}  // namespace fc::bench
