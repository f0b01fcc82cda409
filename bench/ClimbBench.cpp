// Whether a run's cost stays flat however high it climbs: a climbing frame, with and without
// drawing, at floor 20 and at floor 2,000, and what the scene holds at each (objects, physics
// bodies, drawers, running sequences). The character rides up untouchable, as on a jet, through
// the blocks' Pass areas, so the shaft is built and left behind exactly as in a climb.
#include <benchmark/benchmark.h>

#include "Climb.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace fc {
namespace {
using bench::Climb;
using bench::kFrame;

// Below what a trigger area and the character overlap in one step (0.5 + 0.7 units a frame), so
// that no Pass area or floor label is flown through unseen.
constexpr float kAscentSpeed = 54;
// About a good climber's pace, for the frames measured.
constexpr float kClimbSpeed = 8;
// Long enough for the two-second cleanup to catch up with a fast ascent.
constexpr float kSettleSeconds = 4;

class Ascent {
 public:
  explicit Ascent(Climb& climb) : climb_(climb), player_(climb.Body().Object()) {}

  // Straight up the centre line, on the layer nothing deadly meets; a box that knocks the
  // character aside or down is forgotten by the next frame.
  void Frame(float speed) {
    player_.SetLayer(MyPlayer::kPoweredLayer);
    climb_.Body().SetPosition({0, player_.Position().y});
    climb_.Body().SetVelocity({0, speed});
    climb_.GetEngine().RunFrame(kFrame);
  }

  // Rises to `floor` undrawn, then climbs at a player's pace until the cleanup has caught up.
  bool Reach(int floor) {
    fc::Camera* camera = MainCamera();
    if (camera) camera->SetEnabled(false);
    for (int frames = 0; GameManager::Score < floor; ++frames) {
      if (frames > kMaxFrames || MyPlayer::isDead) return false;
      Frame(kAscentSpeed);
    }
    if (camera) camera->SetEnabled(true);
    for (int i = 0; i < static_cast<int>(kSettleSeconds / kFrame); ++i) Frame(kClimbSpeed);
    return true;
  }

  void Report(benchmark::State& state) {
    Engine& e = climb_.GetEngine();
    const auto* physics = e.GetService<PhysicsWorld>();
    const auto* renderer = e.GetService<Renderer>();
    state.counters["objects"] = static_cast<double>(e.GetScene().ObjectCount());
    state.counters["bodies"] = physics ? static_cast<double>(physics->BodyCount()) : 0;
    state.counters["drawers"] = renderer ? static_cast<double>(renderer->DrawableCount()) : 0;
    state.counters["sequences"] = static_cast<double>(e.GetScheduler().RunningCount());
    Climb::Report(state);
  }

 private:
  static constexpr int kMaxFrames = 60 * 600;
  fc::Camera* MainCamera() {
    SceneObject* o = climb_.GetEngine().GetScene().FindByName("Main Camera");
    return o ? o->Get<fc::Camera>() : nullptr;
  }

  Climb& climb_;
  SceneObject& player_;
};

// Arguments: the floor, and whether the frame is drawn (by SDL's software renderer, headless).
void BM_ClimbingFrameAtFloor(benchmark::State& state) {
  Climb climb(state.range(1) != 0);
  if (!climb.Loaded()) return state.SkipWithError("the game scene does not load");
  Ascent ascent(climb);
  if (!ascent.Reach(static_cast<int>(state.range(0)))) return state.SkipWithError("the climb did not get there");
  for (auto _ : state) ascent.Frame(kClimbSpeed);
  ascent.Report(state);
}
BENCHMARK(BM_ClimbingFrameAtFloor)
    ->ArgNames({"floor", "drawn"})
    ->Args({20, 0})
    ->Args({400, 0})
    ->Args({2000, 0})
    ->Args({20, 1})
    ->Args({400, 1})
    ->Args({2000, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace
}  // namespace fc
