// Engine core costs: a busy frame, a named message, cloning a template.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messaging.h"
#include "platform/core/Sequence.h"

namespace fc {
namespace {

// Gives the benchmarks one component with per-frame work, serialised fields, a message handler and
// a sequence; `pings` and `total` are running results and stay out of Fields.
class Ticker : public Component {
 public:
  FC_COMPONENT(Ticker)
  float speed = 1;
  std::string label;
  ObjectRef link;
  int pings = 0;
  float total = 0;
  void Fields(FieldVisitor& v) override {
    v("speed", speed);
    v("label", label);
    v("link", link);
  }
  const MessageTable& Messages() const override {
    // Built on the first call and shared by all Tickers; chaining to the base table keeps the
    // messages Component itself handles.
    static const MessageTable table = MessageTable(&Component::Messages()).On("Ping", &Ticker::Ping);
    return table;
  }
  void Update() override { total += speed * Time().deltaTime; }
  void Ping() { ++pings; }
  Sequence Idle() {
    // At 1/60 s a frame one wait spans 216,000 frames, and the loop then waits again, so the
    // sequence stays pending and never finishes.
    for (;;) co_await Wait(3600);
  }
};

class Quiet : public Component {
 public:
  FC_COMPONENT(Quiet)
};

std::unique_ptr<Engine> MakeEngine() {
  SetLogQuiet(true);
  EngineSettings s;
  s.assetsDir = std::string(FLAPCLIMB_TEST_ASSETS) + "/core";
  s.fixedFrameTime = true;
  auto engine = std::make_unique<Engine>(s);
  engine->Components().Register<Ticker>();
  return engine;
}

void BM_FrameOf10000ObjectsWithUpdateAndWaitingSequence(benchmark::State& state) {
  auto engine = MakeEngine();
  for (int i = 0; i < 10000; ++i) {
    Ticker& t = engine->GetScene().Create("t").Add<Ticker>();
    t.StartSequence(t.Idle());
  }
  // One frame goes untimed, so that work done only on the first frame stays out of the
  // measurement.
  engine->RunFrame(1.0f / 60);
  for (auto _ : state) engine->RunFrame(1.0f / 60);
}
BENCHMARK(BM_FrameOf10000ObjectsWithUpdateAndWaitingSequence)->Unit(benchmark::kMicrosecond);

void BM_NamedMessageToObjectWithFourComponents(benchmark::State& state) {
  auto engine = MakeEngine();
  SceneObject& o = engine->GetScene().Create("target");
  // Three components that add no handler of their own share the object with the one that answers
  // Ping.
  o.Add<Quiet>();
  o.Add<Quiet>();
  o.Add<Quiet>();
  Ticker& t = o.Add<Ticker>();
  for (auto _ : state) SendMessage(o, "Ping");
  benchmark::DoNotOptimize(t.pings);
}
BENCHMARK(BM_NamedMessageToObjectWithFourComponents);

void BM_CloneTwentyObjectTemplate(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->GetScene();
  scene.Remove(*scene.Clone("templates/bench20.json", {}));  // loads the prototype once
  scene.ApplyRemovals();
  constexpr int kBatch = 50;
  std::vector<SceneObject*> made;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) made.push_back(scene.Clone("templates/bench20.json", {0, float(i), 2}));
    // Removal is untimed, and batching spreads the cost of pausing over 50 clones.
    state.PauseTiming();
    for (auto* o : made) scene.Remove(*o);
    scene.ApplyRemovals();
    // The pointers must not outlive the removed objects.
    made.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  // Inverting the rate gives seconds per clone: 50 clones in 1 ms are 50,000 a second, hence
  // 0.00002 s, or 20 us.
  state.counters["us_per_clone"] =
      benchmark::Counter(double(state.iterations() * kBatch), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CloneTwentyObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fc
