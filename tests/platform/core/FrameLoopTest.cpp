// The frame loop: fixed ticks at any display rate, input seen once, drawing between ticks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fc {

// Moves by a fixed amount each frame, as the game's per-frame rules do, and counts what it saw.
class Walker : public Component {
 public:
  FC_COMPONENT(Walker)
  float stepPerFrame = 0.1f;
  int updates = 0;
  int fixedUpdates = 0;
  int pressesSeen = 0;
  void Update() override {
    ++updates;
    if (GetEngine().GetInput().PrimaryDown()) ++pressesSeen;
    const Vec3 p = Object().Position();
    Object().SetPosition({p.x + stepPerFrame, p.y, p.z});
  }
  void FixedUpdate() override { ++fixedUpdates; }
};

namespace {

// Where the walker is drawn: its position as the drawing services see it. It also asks after
// each tick, as particle emitters do, so that the tick's own placement is known before drawing.
class DrawnPosition : public Service {
 public:
  explicit DrawnPosition(const SceneObject* watched) : watched_(watched) {}
  void LateUpdate(Engine&) override { afterTick.push_back(watched_->Position().x); }
  void Draw(Engine&) override { drawn.push_back(watched_->Position().x); }
  std::vector<float> afterTick;
  std::vector<float> drawn;

 private:
  const SceneObject* watched_;
};

// Runs `inTick` in the first tick, and `onDraw` as each frame is drawn.
class Hooks : public Service {
 public:
  void BeginFrame(Engine& e) override {
    if (e.Time().frameCount == 1) inTick();
  }
  void Draw(Engine&) override { onDraw(); }
  std::function<void()> inTick, onDraw;
};

class FrameLoopTest : public ::testing::Test {
 protected:
  FrameLoopTest() { SetLogQuiet(true); }
  Walker& Start(int displayHz) {
    EngineSettings s;
    s.fixedFrameTime = true;
    s.displayHz = displayHz;
    engine_ = std::make_unique<Engine>(s);
    SceneObject& o = engine_->GetScene().Create("walker");
    Walker& w = o.Add<Walker>();
    engine_->GetScene().Activate(o);
    return w;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(0);
  }
  std::unique_ptr<Engine> engine_;
};

TEST_F(FrameLoopTest, ASecondIsSixtyFramesAndSixtyStepsAtAnyDisplayRate) {
  Walker& at60 = Start(60);
  Frames(60);
  const float expected = at60.Object().Position().x;
  for (int hz : {30, 60, 120, 144}) {
    Walker& w = Start(hz);
    Frames(hz);
    EXPECT_EQ(w.updates, 60) << hz << " Hz";
    EXPECT_EQ(w.fixedUpdates, 60) << hz << " Hz";
    EXPECT_EQ(w.Object().Position().x, expected) << hz << " Hz: the same sums in the same order";
    EXPECT_EQ(engine_->Time().frameCount, 60u) << hz << " Hz";
  }
}

TEST_F(FrameLoopTest, APressIsSeenByOneFrameWhetherADisplayedFrameRunsNoneOrSeveral) {
  for (int hz : {30, 144}) {
    Walker& w = Start(hz);
    Frames(3);
    const int before = w.updates;
    engine_->GetInput().PressPrimary(true);
    Frames(hz / 10);
    EXPECT_GT(w.updates, before + 1) << hz << " Hz";
    EXPECT_EQ(w.pressesSeen, 1) << hz << " Hz";
  }
}

TEST_F(FrameLoopTest, AQueuedTapGoesDownInTheFrameItNames) {
  Walker& w = Start(144);
  engine_->GetInput().QueueTap(20);
  while (engine_->Time().frameCount < 19) Frames(1);
  EXPECT_EQ(w.pressesSeen, 0);
  while (engine_->Time().frameCount < 20) Frames(1);
  EXPECT_EQ(w.pressesSeen, 1);
}

TEST_F(FrameLoopTest, DrawingShowsTheDisplaysMomentBetweenTwoFramesAndLeavesTheSimulationAlone) {
  Walker& w = Start(120);
  w.stepPerFrame = 1;
  auto& drawn = engine_->AddService(std::make_unique<DrawnPosition>(&w.Object()));
  Frames(4);
  // Each frame runs a tick as soon as the display reaches into it, then shows the moment the
  // display is at: halfway through the tick it ran, then at its end.
  const std::vector<float> expected{0.5f, 1, 1.5f, 2};
  ASSERT_EQ(drawn.drawn.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(drawn.drawn[i], expected[i], 1e-5) << "frame " << i;
  EXPECT_EQ(w.Object().Position().x, 2);
  EXPECT_EQ(drawn.afterTick, std::vector<float>({1, 2}));
  // A jump is shown where it lands, not swept across the screen.
  w.stepPerFrame = 50;
  Frames(1);
  EXPECT_EQ(drawn.drawn.back(), 52);
}

TEST_F(FrameLoopTest, BetweenTicksOnlyWhatWasInPlayAsTheTickBeganIsShownPartOfTheWay) {
  EngineSettings settings;
  settings.fixedFrameTime = true;
  settings.displayHz = 120;  // each tick is drawn halfway through, then at its end
  engine_ = std::make_unique<Engine>(settings);
  Scene& scene = engine_->GetScene();
  for (const char* name : {"walker", "carried", "blinker", "arriving"}) scene.Create(name);
  SceneObject& arriving = *scene.FindByName("arriving");
  arriving.SetActive(false);
  Hooks& hooks = engine_->AddService(std::make_unique<Hooks>());
  hooks.inTick = [&] {
    scene.FindByName("walker")->SetLocalPosition({1, 0, 0});
    scene.FindByName("carried")->SetPlacementFromPhysics({1, 0}, 0);
    SceneObject& blinker = *scene.FindByName("blinker");
    blinker.SetActive(false);
    blinker.SetLocalPosition({1, 0, 0});
    blinker.SetActive(true);
    arriving.SetActive(true);
    arriving.SetLocalPosition({1, 0, 0});
    scene.Create("made").SetLocalPosition({1, 0, 0});
  };
  std::map<std::string, float> drawn;
  hooks.onDraw = [&] {
    for (const char* name : {"walker", "carried", "blinker", "arriving", "made"})
      drawn[name] = scene.FindByName(name)->Position().x;
  };
  Frames(1);
  const std::map<std::string, float> expected{
      {"walker", 0.5f}, {"carried", 0.5f}, {"blinker", 0.5f}, {"arriving", 1}, {"made", 1}};
  for (const auto& [name, x] : expected) EXPECT_NEAR(drawn[name], x, 1e-5) << name;
}

}  // namespace
}  // namespace fc
