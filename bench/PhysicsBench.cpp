// One physics step of 300 circles settled in a box, every one touching others: through our
// engine (the world with its components, and a whole frame with only physics installed) against
// a bare Box2D world of the same bodies stepped directly. The argument says whether bodies may
// sleep: 0 keeps the solver busy every step, 1 lets the resting pile fall asleep.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Climb.h"
#include "Paired.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
using namespace fc;

constexpr int kBodies = 300;
constexpr float kRadius = 0.25f;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kPileSteps = 1800;   // thirty seconds: the dropped pile comes to rest
constexpr int kSettleSteps = 300;  // from rest, to let the contacts find their impulses again
constexpr int kMaxSettleSteps = 6000;
constexpr float kFriction = 0.4f;  // the shapes' default

// Ten columns dropped into a box 6 m wide; odd rows shifted so that the pile packs.
b2Vec2 DropPoint(int i) {
  const int row = i / 10, column = i % 10;
  return {-2.6f + column * 0.55f + (row % 2) * 0.1f, 0.5f + row * 0.55f};
}

struct Wall {
  float x, y, halfWidth, halfHeight;
};
constexpr Wall kWalls[] = {{0, -0.5f, 3.5f, 0.5f}, {-3.25f, 10, 0.25f, 10}, {3.25f, 10, 0.25f, 10}};

std::unique_ptr<b2World> BareWorld(bool sleep, const std::vector<b2Vec2>& at) {
  auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  world->SetAllowSleeping(sleep);
  for (const Wall& w : kWalls) {
    b2BodyDef def;
    def.position.Set(w.x, w.y);
    b2PolygonShape box;
    box.SetAsBox(w.halfWidth, w.halfHeight);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = kFriction;
    world->CreateBody(&def)->CreateFixture(&fixture);
  }
  for (int i = 0; i < kBodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at[i];
    b2CircleShape circle;
    circle.m_radius = kRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1;
    fixture.friction = kFriction;
    world->CreateBody(&def)->CreateFixture(&fixture);
  }
  return world;
}

// Where the dropped circles come to rest; both worlds start from there, at rest and touching.
const std::vector<b2Vec2>& Resting() {
  static const std::vector<b2Vec2> resting = [] {
    std::vector<b2Vec2> drop;
    for (int i = 0; i < kBodies; ++i) drop.push_back(DropPoint(i));
    auto world = BareWorld(true, drop);
    for (int i = 0; i < kPileSteps; ++i) world->Step(kDt, 8, 3);
    std::vector<b2Vec2> at;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody) at.push_back(b->GetPosition());
    std::reverse(at.begin(), at.end());  // Box2D lists the newest body first
    return at;
  }();
  return resting;
}

int AwakeBodies(b2World& world) {
  int awake = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->GetType() == b2_dynamicBody && b->IsAwake();
  return awake;
}

// Steps until the pile is settled: when sleep is allowed, until every body sleeps.
template <class StepFn>
void Settle(b2World& world, StepFn step) {
  for (int i = 0; i < kMaxSettleSteps && (i < kSettleSteps || (world.GetAllowSleeping() && AwakeBodies(world) > 0)); ++i)
    step();
}

std::unique_ptr<b2World> SettledBareWorld(bool sleep) {
  auto world = BareWorld(sleep, Resting());
  Settle(*world, [&] { world->Step(kDt, 8, 3); });
  return world;
}

std::unique_ptr<Engine> EngineWorld(bool sleep) {
  SetLogQuiet(true);
  EngineSettings settings;
  settings.fixedFrameTime = true;  // one physics step per frame
  auto engine = std::make_unique<Engine>(settings);
  PhysicsWorld& physics = Physics::Install(*engine);
  physics.World().SetAllowSleeping(sleep);
  Scene& scene = engine->GetScene();
  for (const Wall& w : kWalls) {
    SceneObject& o = scene.Create("Wall");
    o.SetPosition({w.x, w.y, 0});
    o.Add<BoxCollider2D>().SetSize({2 * w.halfWidth, 2 * w.halfHeight});
  }
  physics.Sync();  // the walls' bodies first, in the bare world's order
  for (const b2Vec2& at : Resting()) {
    SceneObject& o = scene.Create("Ball");
    o.SetPosition({at.x, at.y, 0});
    o.Add<Rigidbody2D>();
    o.Add<CircleCollider2D>().SetRadius(kRadius);
  }
  Settle(physics.World(), [&] { engine->RunFrame(kDt); });
  return engine;
}

void Report(benchmark::State& state, b2World& world) {
  state.counters["contacts"] = world.GetContactCount();
  state.counters["awake"] = AwakeBodies(world);
}

void BM_Box2DStep(benchmark::State& state) {
  auto world = SettledBareWorld(state.range(0) != 0);
  for (auto _ : state) world->Step(kDt, 8, 3);
  Report(state, *world);
}

void BM_PhysicsWorldStep(benchmark::State& state) {
  auto engine = EngineWorld(state.range(0) != 0);
  PhysicsWorld& physics = *engine->GetService<PhysicsWorld>();
  for (auto _ : state) physics.Step(kDt);
  Report(state, physics.World());
}

void BM_EngineFramePhysicsOnly(benchmark::State& state) {
  auto engine = EngineWorld(state.range(0) != 0);
  for (auto _ : state) engine->RunFrame(kDt);
  Report(state, engine->GetService<PhysicsWorld>()->World());
}

// Our world's step against the bare world's, paired.
void BM_PhysicsStepPairedWithBox2D(benchmark::State& state) {
  const bool sleep = state.range(0) != 0;
  auto bare = SettledBareWorld(sleep);
  auto engine = EngineWorld(sleep);
  PhysicsWorld& physics = *engine->GetService<PhysicsWorld>();
  bench::Paired paired;
  for (auto _ : state) {
    paired.Start();
    physics.Step(kDt);
    paired.OursDone();
    bare->Step(kDt, 8, 3);
    paired.BaselineDone();
  }
  paired.Report(state, "ours_us", "box2d_us", 1e6);
  Report(state, physics.World());
}

// The game scene's own physics during a climb on jets: what our wrapper adds to Box2D's step
// (bringing Box2D up to date with what the frame's scripts moved, reshaped and touched) against
// that very step, on the same world in the same state. Each frame runs the game as it is, then the
// sync and the bare step once more, timed apart. The write-back and the contact messages (which
// run the game's own callbacks, map building included) are left to the next frame's step.
void BM_GamePhysicsStepPairedWithBox2D(benchmark::State& state) {
  bench::Climb climb(false);
  if (!climb.Loaded()) return state.SkipWithError("the game scene does not load");
  PhysicsWorld& physics = *climb.GetEngine().GetService<PhysicsWorld>();
  bench::Paired paired;
  int frame = 0;
  for (auto _ : state) {
    climb.JetFrame(frame++);
    paired.Start();
    physics.Sync();
    paired.OursDone();
    physics.World().Step(kDt, 8, 3);
    paired.BaselineDone();
  }
  paired.Report(state, "sync_us", "box2d_us", 1e6);
  // Ours is the whole of it: the sync, then Box2D's step.
  const double sync = state.counters["sync_us"], bare = state.counters["box2d_us"];
  state.counters["ours_us"] = sync + bare;
  state.counters["ratio"] = bare > 0 ? (sync + bare) / bare : 0;
  state.counters["bodies"] = static_cast<double>(physics.World().GetBodyCount());
}

BENCHMARK(BM_Box2DStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsWorldStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFramePhysicsOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepPairedWithBox2D)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GamePhysicsStepPairedWithBox2D)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
