// The engine model: callbacks, sequences, timers, messages, cloning, removal and scene data.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Messaging.h"
#include "platform/core/SceneData.h"
#include "platform/core/Sequence.h"

namespace fc {
namespace {
using nlohmann::json;

// Shared by all the component classes here, in the order their callbacks run. It outlives each
// test, so the fixture empties it, and tests clear it again to leave out their setup.
std::vector<std::string> g_events;

// A plain struct becomes nested data by having its own Fields; an error inside it is then named by
// a path such as "stages[0].blocks[0]".
struct StageSet {
  std::string name;
  std::vector<TemplateRef> blocks;
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("blocks", blocks);
  }
};

// Records its callbacks, carries one field of each kind, and publishes a few operations.
class Probe : public Component {
 public:
  // The class must also be registered with the engine before scene data can name it, which the
  // fixture does.
  FC_COMPONENT(Probe)
  std::string label;
  float speed = 0;
  int count = 0;
  ObjectRef target;
  ComponentRef<Probe> buddy;
  ObjectRef spare;  // data may leave it empty
  AssetPath sprite;
  std::vector<StageSet> stages;
  int received = 0;
  float lastFloat = 0;
  Vec3 lastPoint;
  std::string lastText;

  // The names given here are the keys used in scene data and by ReadField and WriteField. An
  // object reference left empty by the data is reported unless it goes through Optional. What the
  // messages record, such as received and lastFloat, is not visited and so is no part of the data.
  void Fields(FieldVisitor& v) override {
    v("label", label);
    v("speed", speed);
    v("count", count);
    v("target", target);
    v("buddy", buddy);
    v.Optional("spare", spare);
    v("sprite", sprite);
    v("stages", stages);
  }
  // Built once on first use and linked to the base class's table. SendMessage and the timers both
  // find operations by these names, so a method left out here cannot be called by name.
  const MessageTable& Messages() const override {
    static const MessageTable table = MessageTable(&Component::Messages())
                                          .On("Ping", &Probe::Ping)
                                          .On("Take", &Probe::Take)
                                          .On("Point", &Probe::Point)
                                          .On("Say", &Probe::Say)
                                          .On("Blink", &Probe::Blink);
    return table;
  }
  void OnActivate() override { g_events.push_back(label + ".activate"); }
  void OnEnable() override { g_events.push_back(label + ".enable"); }
  void Start() override { g_events.push_back(label + ".start"); }
  // Logged only on request, so that tests running many frames can still compare short, exact lists
  // of events.
  void Update() override {
    if (logUpdates) g_events.push_back(label + ".update");
  }
  void FixedUpdate() override { ++fixedSteps; }
  void OnDisable() override { g_events.push_back(label + ".disable"); }
  void OnRemoved() override { g_events.push_back(label + ".removed"); }

  void Ping() { ++received; }
  void Take(float v) { lastFloat = v; }
  void Point(Vec3 p) { lastPoint = p; }
  void Say(std::string s) { lastText = std::move(s); }
  // Logs once when started and again after half a second of game time, which is 30 frames of 1/60
  // s.
  Sequence Blink() {
    g_events.push_back(label + ".blink1");
    co_await Wait(0.5f);
    g_events.push_back(label + ".blink2");
  }

  bool logUpdates = false;
  int fixedSteps = 0;
};

// Releases a flag when its sequence frame is destroyed: shows that locals are released.
struct Guard {
  // Points outside the sequence, so the flag must outlive the sequence's frame, whose end writes
  // to it.
  bool* alive;
  explicit Guard(bool* a) : alive(a) { *alive = true; }
  ~Guard() { *alive = false; }
};

class CoreTest : public ::testing::Test {
 protected:
  // Every test gets a fresh engine on the small test assets. Probe is registered before any scene
  // or template that names it is loaded.
  CoreTest() {
    SetLogQuiet(true);
    EngineSettings s;
    s.assetsDir = std::string(FLAPCLIMB_TEST_ASSETS) + "/core";
    s.fixedFrameTime = true;
    engine = std::make_unique<Engine>(s);
    engine->Components().Register<Probe>();
    g_events.clear();
  }
  // Sixty frames make one second of game time at time scale 1; the waits in the tests are counted
  // in these frames.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(1.0f / 60.0f);
  }
  // The label is set after Add has returned, so a callback made within Add would be logged without
  // it. Tests that compare whole event lists therefore clear the log first.
  Probe& MakeProbe(const std::string& label) {
    SceneObject& o = engine->GetScene().Create(label);
    Probe& p = o.Add<Probe>();
    p.label = label;
    return p;
  }
  bool alive = false;  // declared before the engine, so that a sequence ended at shutdown finds it
  std::unique_ptr<Engine> engine;
};

// The fixture does not empty this one: each test that uses it clears it before starting its
// sequence.
std::vector<int> g_steps;

// Logs 1 on starting, 2 once the wait is over and 3 a frame later. The guard is a local of the
// sequence, so *alive stays true exactly as long as the sequence's frame exists, whether it
// finishes or is ended early.
Sequence Counter(bool* alive, float wait) {
  Guard guard(alive);
  g_steps.push_back(1);
  co_await Wait(wait);
  g_steps.push_back(2);
  co_await NextFrame();
  g_steps.push_back(3);
}

TEST_F(CoreTest, SequenceRunsItsFirstStepAtOnceAndWaitsGameTime) {
  Probe& p = MakeProbe("p");
  g_steps.clear();
  p.StartSequence(Counter(&alive, 0.2f));
  EXPECT_EQ(g_steps, std::vector<int>({1}));
  Frames(11);  // 11/60 s < 0.2 s
  EXPECT_EQ(g_steps.size(), 1u);
  Frames(1);   // 12/60 s = 0.2 s
  EXPECT_EQ(g_steps, std::vector<int>({1, 2}));
  // NextFrame must not resume within the frame that reached it, so step 3 needs one frame more.
  Frames(1);
  EXPECT_EQ(g_steps, std::vector<int>({1, 2, 3}));
  // Running off the end destroys the sequence's frame too, with nobody asking for it.
  EXPECT_FALSE(alive);
}

// Two seconds' worth of frames at scale 0 add nothing to the wait or to the engine's clock. Back
// at scale 1 the whole 0.1 s is still to come, which is 6 frames.
TEST_F(CoreTest, WaitStandsStillAtTimeScaleZero) {
  Probe& p = MakeProbe("p");
  g_steps.clear();
  p.StartSequence(Counter(&alive, 0.1f));
  engine->SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(g_steps.size(), 1u);
  EXPECT_EQ(engine->Time().time, 0.0);
  engine->SetTimeScale(1);
  Frames(6);
  EXPECT_EQ(g_steps.size(), 2u);
}

TEST_F(CoreTest, SequenceEndsWithItsObject) {
  Probe& p = MakeProbe("p");
  g_steps.clear();
  p.StartSequence(Counter(&alive, 1.0f));
  ASSERT_TRUE(alive);
  engine->GetScene().Remove(p.Object());
  // Removal takes effect at the end of a frame, so one has to run before the guard can be checked.
  Frames(1);
  EXPECT_FALSE(alive) << "the sequence frame (and its locals) must go with the object";
  // Twice the length of the wait: a sequence still scheduled would have logged step 2 by now.
  Frames(120);
  EXPECT_EQ(g_steps, std::vector<int>({1}));
}

// Disabling the component leaves its sequence waiting. Deactivating the object destroys the
// sequence at once, with no frame in between, and activating it again does not bring it back: 30
// frames are well past the 0.1 s wait, yet only step 1 is logged.
TEST_F(CoreTest, SequenceEndsWhenItsObjectIsDeactivatedButNotWhenOnlyDisabled) {
  Probe& p = MakeProbe("p");
  g_steps.clear();
  p.StartSequence(Counter(&alive, 0.1f));
  p.SetEnabled(false);
  EXPECT_TRUE(alive);
  p.SetEnabled(true);
  p.Object().SetActive(false);
  EXPECT_FALSE(alive);
  p.Object().SetActive(true);
  Frames(30);
  EXPECT_EQ(g_steps, std::vector<int>({1}));
}

// Awaiting another sequence suspends this one until the inner one has ended, so 11 can only follow
// "p.blink2".
Sequence Outer(Probe& p) {
  g_steps.push_back(10);
  co_await p.Blink();
  g_steps.push_back(11);
}

TEST_F(CoreTest, AwaitedSequenceRunsToItsEndInside) {
  Probe& p = MakeProbe("p");
  g_steps.clear();
  p.StartSequence(Outer(p));
  EXPECT_EQ(g_events.back(), "p.blink1");
  // 29/60 s is just short of Blink's 0.5 s. The 30th frame ends the wait, and the outer sequence
  // goes on in that same frame, not one later.
  Frames(29);
  EXPECT_EQ(g_steps, std::vector<int>({10}));
  Frames(1);
  EXPECT_EQ(g_events.back(), "p.blink2");
  EXPECT_EQ(g_steps, std::vector<int>({10, 11}));
}

// Takes the address of the id because StartSequence returns it only after the first step has run.
// The NextFrame before *self is read gives the caller time to store it.
Sequence StopsItself(Probe& p, SequenceId* self) {
  g_steps.push_back(1);
  co_await NextFrame();
  p.StopSequence(*self);
  g_steps.push_back(2);  // runs on to its next wait, then ends
  co_await NextFrame();
  g_steps.push_back(3);
}

TEST_F(CoreTest, SequenceStoppedFromItsOwnStepEndsAtItsNextWait) {
  Probe& p = MakeProbe("p");
  g_steps.clear();
  // Declared before the start, since its address is among the arguments of the call that fills it.
  SequenceId id;
  id = p.StartSequence(StopsItself(p, &id));
  Frames(5);
  EXPECT_EQ(g_steps, std::vector<int>({1, 2}));
  // The stopped sequence must also leave the scheduler, not just stay silent in it.
  EXPECT_EQ(engine->GetScheduler().RunningCount(), 0u);
}

TEST_F(CoreTest, RemovalIsSeenOnlyAtTheEndOfTheFrame) {
  Probe& p = MakeProbe("p");
  Probe& q = MakeProbe("q");
  // Gets the Start callbacks out of the way, so that the frame compared below holds only updates
  // and the removal.
  Frames(1);
  const ObjectHandle h = p.Object().Handle();
  engine->GetScene().Remove(p.Object());
  // After Remove the object is still valid and can still be found by name until the frame ends.
  EXPECT_TRUE(engine->GetScene().IsValid(h));
  EXPECT_EQ(engine->GetScene().FindByName("p"), &p.Object());
  q.logUpdates = true;
  p.logUpdates = true;
  g_events.clear();
  Frames(1);
  // Removed at the end of the frame: it still took this frame's update.
  EXPECT_EQ(g_events, std::vector<std::string>({"p.update", "q.update", "p.disable", "p.removed"}));
  EXPECT_FALSE(engine->GetScene().IsValid(h));
  EXPECT_EQ(engine->GetScene().FindByName("p"), nullptr);
  // The slot is reused by the next object; the old handle must not find it.
  SceneObject& fresh = engine->GetScene().Create("fresh");
  // Both handles have the same index, so the index alone does not identify an object; the handle
  // must also tell the old user of a slot from the new one.
  EXPECT_EQ(fresh.Handle().index, h.index);
  EXPECT_EQ(engine->GetScene().Get(h), nullptr);
}

TEST_F(CoreTest, ComponentRefReadsNullOnceItsObjectIsGone) {
  Probe& p = MakeProbe("p");
  Probe& q = MakeProbe("q");
  // Binding takes the object, while Get gives the Probe on it.
  p.buddy.Bind(&q.Object());
  EXPECT_EQ(p.buddy.Get(), &q);
  engine->GetScene().Remove(q.Object());
  Frames(1);
  EXPECT_EQ(p.buddy.Get(), nullptr);
}

TEST_F(CoreTest, CallbacksComeInTheDocumentedOrder) {
  // An empty string means success. The scene is loaded within this call, so the activations are
  // logged before any frame has run.
  ASSERT_EQ(engine->LoadSceneNow(0), "");
  // Activation of every active object before any Start; the inactive child gets nothing.
  EXPECT_EQ(g_events, std::vector<std::string>({"keeper.activate", "keeper.enable", "world.activate", "world.enable",
                                                "block.activate", "block.enable", "pass.activate", "pass.enable",
                                                "leaf.activate", "leaf.enable"}));
  g_events.clear();
  Frames(1);
  EXPECT_EQ(g_events, std::vector<std::string>({"keeper.start", "world.start", "block.start", "pass.start", "leaf.start"}));
  g_events.clear();
  // A lookup by path does find an inactive object, unlike the lookup by name below.
  SceneObject* child = engine->GetScene().FindByPath("World/Child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(engine->GetScene().FindByName("Child"), nullptr) << "lookups see only active objects";
  child->SetActive(true);
  // Activation and enabling happen inside SetActive itself; Start waits for the next frame.
  EXPECT_EQ(g_events, std::vector<std::string>({"child.activate", "child.enable"}));
  Frames(1);
  EXPECT_EQ(g_events.back(), "child.start");
}

// Per-frame callers of each kind; Quiet has no per-frame callback at all.
class Ticker : public Component {
 public:
  FC_COMPONENT(Ticker)
  void Update() override { g_events.push_back(Object().Name() + ".update"); }
};
// Overrides nothing itself: the Update it inherits must still count as a per-frame callback.
class InheritedTicker : public Ticker {
 public:
  FC_COMPONENT(InheritedTicker)
};
class Stepper : public Component {
 public:
  FC_COMPONENT(Stepper)
  void FixedUpdate() override { g_events.push_back(Object().Name() + ".fixed"); }
};
class Quiet : public Component {
 public:
  FC_COMPONENT(Quiet)
  void Start() override { g_events.push_back(Object().Name() + ".start"); }
};

// The engine calls only what each class overrides, so the flags are checked first and the order of
// calls after, while objects are removed and added.
TEST_F(CoreTest, OnlyClassesWithAPerFrameCallbackAreCalledInCreationOrderAsObjectsComeAndGo) {
  // Holds a reference to the component, so the table is used before any object is removed.
  struct Expected {
    const Component& c;
    bool update, fixedUpdate;
  };
  Scene& scene = engine->GetScene();
  // The first argument only carries the type: that temporary is dropped, and Add makes the
  // component that lives in the scene.
  auto make = [&](auto kind, const char* name) -> auto& { return scene.Create(name).Add<decltype(kind)>(); };
  const Ticker& a = make(Ticker{}, "a");
  make(Quiet{}, "q");
  make(InheritedTicker{}, "b");
  make(Stepper{}, "f");
  const Ticker& c = make(Ticker{}, "c");
  for (const Expected& e : {Expected{a, true, false}, Expected{*scene.FindByName("q")->Get<Quiet>(), false, false},
                            Expected{*scene.FindByName("b")->Get<Ticker>(), true, false},
                            Expected{*scene.FindByName("f")->Get<Stepper>(), false, true}}) {
    EXPECT_EQ(e.c.PerFrameCallbacks().update, e.update) << e.c.ClassName();
    EXPECT_EQ(e.c.PerFrameCallbacks().fixedUpdate, e.fixedUpdate) << e.c.ClassName();
  }
  Frames(1);
  // Within a frame all Starts come first, then the fixed steps, then the updates in creation
  // order: b keeps its place between a and c although its class differs.
  EXPECT_EQ(g_events, std::vector<std::string>({"q.start", "f.fixed", "a.update", "b.update", "c.update"}));
  // Each removal closes the lists up; the next must still find its own entry.
  scene.Remove(a.Object());
  // Object a goes at the end of this frame, so b and c move up in the update list before c is
  // removed in turn.
  Frames(1);
  scene.Remove(c.Object());
  g_events.clear();
  // c still gets its update here, as it goes only when this frame ends. In the next frame d comes
  // after b.
  Frames(1);
  make(Ticker{}, "d");
  Frames(1);
  EXPECT_EQ(g_events, std::vector<std::string>({"f.fixed", "b.update", "c.update", "f.fixed", "b.update", "d.update"}));
}

// World placements are checked after each change to an ancestor, reading the leaf in between so
// that a remembered result would show up as a wrong position.
TEST_F(CoreTest, AWorldPlacementFollowsEveryKindOfMoveAboveIt) {
  Scene& scene = engine->GetScene();
  SceneObject& root = scene.Create("root");
  SceneObject& mid = scene.Create("mid");
  SceneObject& leaf = scene.Create("leaf");
  SceneObject& other = scene.Create("other");
  mid.SetParent(&root, false);
  leaf.SetParent(&mid, false);
  root.SetLocalPosition({10, 0, 0});
  mid.SetLocalPosition({1, 0, 0});
  leaf.SetLocalPosition({0, 1, 0});
  other.SetLocalPosition({100, 100, 0});
  // Compares x and y only, within a small tolerance because turning by 90 degrees is not exact in
  // floating point.
  auto near = [](Vec3 p, Vec2 q) { return std::abs(p.x - q.x) < 1e-4f && std::abs(p.y - q.y) < 1e-4f; };
  // The offsets add up: 10 + 1 + 0 across and 0 + 0 + 1 up.
  EXPECT_TRUE(near(leaf.Position(), {11, 1}));
  root.SetLocalPosition({20, 0, 0});
  EXPECT_TRUE(near(leaf.Position(), {21, 1}));
  root.SetPlacementFromPhysics({20, 5}, 90);  // no version bump, and turned
  // A quarter turn takes the leaf's offset from the root, (1, 1), to (-1, 1), and so to (20 - 1, 5
  // + 1).
  EXPECT_TRUE(near(leaf.Position(), {19, 6}));
  // Only the middle asked for: the leaf is left stale below a fresh parent, and must not stay so.
  EXPECT_TRUE(near(mid.Position(), {20, 6}));
  root.SetPlacementFromPhysics({0, 0}, 0);
  // Reading mid brings it up to date. A leaf that asked only whether its parent is stale would now
  // keep the old (19, 6).
  EXPECT_TRUE(near(mid.Position(), {1, 0}));
  EXPECT_TRUE(near(leaf.Position(), {1, 1}));
  // The leaf keeps its local (0, 1) and now counts it from (100, 100).
  leaf.SetParent(&other, false);
  EXPECT_TRUE(near(leaf.Position(), {100, 101}));
  other.SetLocalScale({2, 2, 1});
  // Scaling the parent doubles the local offset of 1, giving 100 + 2.
  EXPECT_TRUE(near(leaf.Position(), {100, 102}));
}

// A frame runs as many fixed steps as fit in its game time, up to maxCatchUpSteps, and time beyond
// that cap is not carried over.
TEST_F(CoreTest, FixedStepsFollowGameTimeWithACatchUpCap) {
  EngineSettings s;
  s.assetsDir = std::string(FLAPCLIMB_TEST_ASSETS) + "/core";
  s.maxCatchUpSteps = 3;
  // Replaces the fixture's engine to set the cap, without fixedFrameTime since the frames here
  // differ in length. Registration belongs to an engine, so Probe is registered anew.
  engine = std::make_unique<Engine>(s);
  engine->Components().Register<Probe>();
  Probe& p = MakeProbe("p");
  engine->RunFrame(1.0f / 30.0f);
  // 1/30 s holds two steps of 1/60 s.
  EXPECT_EQ(p.fixedSteps, 2);
  // 0.2 s would hold 12 steps. If the other nine were kept, the next frame would run 3 and not 1.
  engine->RunFrame(0.2f);  // a hitch: at most 3 steps, the rest is dropped
  EXPECT_EQ(p.fixedSteps, 5);
  engine->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(p.fixedSteps, 6);
  engine->SetTimeScale(0);
  engine->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(p.fixedSteps, 6);
}

TEST_F(CoreTest, MessagesReachEveryComponentThatPublishesThem) {
  Probe& p = MakeProbe("p");
  // This second Probe has no label, which is why its event below reads ".blink1".
  Probe& second = p.Object().Add<Probe>();
  // The return value counts the components that took the message.
  EXPECT_EQ(SendMessage(p.Object(), "Ping"), 2);
  EXPECT_EQ(p.received + second.received, 2);
  EXPECT_EQ(SendMessage(p.Object(), "Take", 3), 2) << "an int argument converts to float";
  EXPECT_FLOAT_EQ(p.lastFloat, 3.0f);
  SendMessage(p.Object(), "Point", Vec3{1, 2, 3});
  EXPECT_EQ(p.lastPoint, (Vec3{1, 2, 3}));
  SendMessage(p.Object(), "Say", std::string("hi"));
  EXPECT_EQ(p.lastText, "hi");
  g_events.clear();
  SendMessage(p.Object(), "Blink");
  // Only the first step of each sequence is logged, as no frame has run to end the wait.
  EXPECT_EQ(g_events, std::vector<std::string>({"p.blink1", ".blink1"}))
      << "a message to an operation that returns a sequence starts it";
}

// A refusal shows only in the count of 0. With the wrong kind of argument the operation is not
// called at all, so lastFloat keeps its initial value.
TEST_F(CoreTest, MessageWithNoReceiverOrWrongArgumentIsRefusedQuietly) {
  Probe& p = MakeProbe("p");
  EXPECT_EQ(SendMessage(p.Object(), "NobodyHasThis"), 0);
  EXPECT_EQ(SendMessage(p.Object(), "Take", std::string("text")), 0);
  EXPECT_EQ(p.lastFloat, 0.0f);
  SceneObject& bare = engine->GetScene().Create("bare");
  EXPECT_EQ(SendMessage(bare, "Ping"), 0);
}

TEST_F(CoreTest, TimersCallByNameOnceOrRepeatingAndStopWithTheirObject) {
  Probe& once = MakeProbe("once");
  Probe& every = MakeProbe("every");
  once.Invoke("Ping", 0.5f);
  every.InvokeRepeating("Ping", 1.0f, 0.1f);
  Frames(29);
  EXPECT_EQ(once.received, 0);
  Frames(1);
  EXPECT_EQ(once.received, 1);
  Frames(30);  // t = 1.0: first repeat
  EXPECT_EQ(every.received, 1);
  // Calls fall at 1.0, 1.1, 1.2, 1.3, 1.4 and 1.5 s, which makes six in all, while the single
  // timer stays at one.
  Frames(30);  // t = 1.5: five more
  EXPECT_EQ(once.received, 1);
  EXPECT_EQ(every.received, 6);
  engine->GetScene().Remove(every.Object());
  Frames(60);  // a timer of a removed object must not fire into freed memory
  once.InvokeRepeating("NoSuchOperation", 0, 1);  // logged once, no crash
  Frames(2);
}

// A reference inside a template names an object by its path, and each clone must resolve it to its
// own child. Two clones of one template are made so that a reference leading to the other clone
// would be noticed.
TEST_F(CoreTest, CloneCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
  Scene& scene = engine->GetScene();
  SceneObject* a = scene.Clone("templates/block.json", {0, 5, 2});
  SceneObject* b = scene.Clone("templates/block.json", {0, 25, 2});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Position(), (Vec3{0, 5, 2}));
  EXPECT_EQ(a->Local().rotation, (Vec3{0, 0, 0})) << "cloned with no rotation";
  EXPECT_EQ(a->Tag(), "Block");
  EXPECT_EQ(a->Layer(), 3);
  Probe* probeA = a->Get<Probe>();
  Probe* probeB = b->Get<Probe>();
  ASSERT_TRUE(probeA && probeB);
  EXPECT_EQ(probeA->target.Get(), a->FindChild("Pass"));
  EXPECT_EQ(probeB->target.Get(), b->FindChild("Pass"));
  EXPECT_EQ(a->FindChild("Pass")->Get<Probe>()->target.Get(), a) << "\".\" is the template's root";
  ASSERT_EQ(probeA->stages.size(), 2u);
  EXPECT_EQ(probeA->stages[0].blocks[0].path, "templates/leaf.json");
  EXPECT_EQ(probeA->sprite.path, "sprites/dot.txt");
  EXPECT_EQ(a->FindChild("Leaf")->Get<Probe>()->label, "leaf") << "templates nest";
  // The root was placed at y = 5, so a child at 10 has moved along with it.
  EXPECT_FLOAT_EQ(a->FindChild("Pass")->Position().y, 10.0f);
  // The template has two stages. Emptying them on the live object tells a copy of its present
  // state from a fresh copy of the template.
  probeA->stages.clear();
  SceneObject* c = scene.Clone(*a, {0, 0, 0});
  EXPECT_TRUE(c->Get<Probe>()->stages.empty()) << "a clone of a live object copies its current fields";
  // A missing template gives null, so callers have to check the result.
  EXPECT_EQ(scene.Clone("templates/none.json", {}), nullptr);
}

// LoadScene only records the request; the switch comes at the end of the frame, and objects marked
// with KeepAcrossLoads live through it.
TEST_F(CoreTest, SceneLoadKeepsMarkedObjectsAndHappensAtTheEndOfTheFrame) {
  ASSERT_EQ(engine->LoadSceneNow(0), "");
  Scene& scene = engine->GetScene();
  SceneObject* keeper = scene.FindByName("Keeper");
  scene.KeepAcrossLoads(*keeper);
  Probe* world = scene.FindByName("World")->Get<Probe>();
  EXPECT_FLOAT_EQ(world->speed, 2.5f);
  EXPECT_EQ(world->count, 3);
  // A reference between two objects of the scene file is already bound when the load returns.
  EXPECT_EQ(world->buddy.Get(), keeper->Get<Probe>());
  engine->LoadScene(1);
  // Still the old scene here, so code that runs later in the requesting frame keeps its objects.
  EXPECT_EQ(engine->SceneIndex(), 0);
  Frames(1);
  EXPECT_EQ(engine->SceneIndex(), 1);
  EXPECT_EQ(engine->SceneName(), "second");
  EXPECT_EQ(scene.FindByName("World"), nullptr);
  // Compares addresses: the kept object is the very same one, not a copy made again in the new
  // scene.
  EXPECT_EQ(scene.FindByName("Keeper"), keeper);
  EXPECT_NE(scene.FindByTag("Fresh"), nullptr);
}

// Loads each broken file in turn into the same scene and checks the message, its length and that
// no object is left, so one failure cannot spill into the next case.
TEST_F(CoreTest, BrokenSceneDataStopsLoadingWithAMessageNamingFileObjectAndField) {
  struct Case {
    const char* file;
    // Each of these must occur somewhere in the message; their order and the words between them
    // are free.
    std::vector<std::string> mentions;
  };
  // The number cases are chosen so that wrapping would pass unnoticed: 4294967305 is 2^32 + 9 and
  // would become layer 9, which is in range, and 18446744073709551615 would become a count of -1.
  const Case cases[] = {
      {"unknown_component", {"scenes/unknown_component.json", "\"Thing\"", "unknown component type \"NoSuchThing\""}},
      {"wrong_type", {"scenes/wrong_type.json", "\"Thing\"", "field \"count\"", "expected a whole number"}},
      {"missing_ref", {"\"Thing\"", "field \"target\"", "no object at path \"Nowhere/Else\""}},
      {"missing_file", {"\"Thing\"", "field \"sprite\"", "missing file \"sprites/none.svg\""}},
      {"unknown_field", {"\"Thing\"", "field \"sped\"", "unknown field"}},
      {"nested_wrong_type", {"field \"stages[0].blocks[0]\"", "expected a file path"}},
      {"missing_template", {"\"Thing\"", "field \"template\"", "templates/none.json: missing file"}},
      {"bad_json", {"scenes/bad_json.json", "not valid JSON"}},
      {"absent", {"scenes/absent.json", "missing file"}},
      {"template_cycle",
       {"templates/loop_a.json: the template includes itself",
        "templates/loop_a.json -> templates/loop_b.json -> templates/loop_a.json"}},
      {"deep", {"scenes/deep.json", "nested deeper than 100 levels"}},
      // Numbers are checked before they narrow: no wrapping, no infinity.
      {"layer_wraps", {"\"Thing\"", "field \"layer\"", "0 to 31", "4294967305"}},
      {"count_wraps", {"\"Thing\"", "field \"count\"", "18446744073709551615 does not fit in 32 bits"}},
      {"speed_overflows", {"\"Thing\"", "field \"speed\"", "is outside"}},
      {"far_away", {"\"Thing\"", "field \"position\"", "expected numbers from -1000000 to 1000000"}},
      {"long_value", {"\"Thing\"", "field \"count\"", "expected a whole number, found \"many many", "..."}},
  };
  for (const Case& c : cases) {
    const std::string error = engine->LoadSceneFile(std::string("scenes/") + c.file + ".json");
    EXPECT_LT(error.size(), 300u) << c.file << ": a message quotes only the start of a value";
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.file << ": " << error;
    EXPECT_EQ(engine->GetScene().ObjectCount(), 0u) << c.file << ": nothing of a broken file stays";
  }
  // Checked once after all the cases: objects must not be activated until the whole file has been
  // read without error.
  EXPECT_TRUE(g_events.empty()) << "no callback runs for objects of a broken file";
}

// A reference left empty would make what uses it do nothing, silently, at every use.
TEST_F(CoreTest, AReferenceTheDataLeavesEmptyIsReportedOnceNamingFileObjectAndField) {
  // The report is read from stderr, where errors arrive even though the fixture has made the log
  // quiet.
  testing::internal::CaptureStderr();
  SceneObject* first = engine->GetScene().Clone("templates/empty_refs.json", {});
  // The second clone has the same empty references and must add no lines to the log.
  ASSERT_NE(engine->GetScene().Clone("templates/empty_refs.json", {}), nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(WriteField(*first->Get<Probe>(), "count", 2), "") << "writing one field leaves the others alone";
  // Taken after the clones and the field write, so that a repeated report from any of them would
  // be in the text.
  const std::string log = testing::internal::GetCapturedStderr();
  const std::string where = "templates/empty_refs.json: object \"Loose\", component Probe, field ";
  // The whole log is compared, so a line about "spare" or a repeated one fails the test.
  EXPECT_EQ(log, "error: " + where + "\"target\": no object is set; what uses it does nothing\n" +
                     "error: " + where + "\"buddy\": no object is set; what uses it does nothing\n")
      << "once each however often the template is cloned; nothing for the optional one";
}

TEST_F(CoreTest, FieldsReadAndWriteAsJson) {
  ASSERT_EQ(engine->LoadSceneNow(0), "");
  Probe* world = engine->GetScene().FindByName("World")->Get<Probe>();
  // A reference to an object reads as its path in the scene, the same form in which data gives it.
  EXPECT_EQ(*ReadField(*world, "target"), "World/Child");
  EXPECT_EQ(*ReadField(*world, "speed"), 2.5);
  EXPECT_EQ(WriteField(*world, "count", 7), "");
  EXPECT_EQ(world->count, 7);
  EXPECT_NE(WriteField(*world, "count", "seven").find("expected a whole number"), std::string::npos);
  EXPECT_NE(WriteField(*world, "nothing", 1).find("unknown field"), std::string::npos);
  // Writing null clears a reference.
  EXPECT_EQ(WriteField(*world, "buddy", nullptr), "");
  EXPECT_EQ(world->buddy.Get(), nullptr);
}

// Depth is limited to kMaxJsonDepth levels inclusive: 100 nested arrays parse and 101 are refused.
TEST(JsonInputTest, NestingIsBoundedAndBracketsInTextsDoNotCount) {
  // nested(3, "1") gives "[[[1]]]".
  auto nested = [](size_t depth, const std::string& inside = "") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
  };
  std::string error;
  EXPECT_FALSE(ParseJson(nested(kMaxJsonDepth), &error).is_discarded()) << error;
  EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth + 1), &error).is_discarded());
  EXPECT_EQ(error, "nested deeper than 100 levels");
  EXPECT_TRUE(ParseJson(nested(1000000), &error).is_discarded()) << "refused without building the value";
  // A text holding 500 brackets, an escaped quote and one more brace. A depth count that ignored
  // quotes would refuse it, and one that took the escaped quote for the end of the text would
  // count the brace.
  const std::string brackets = "\"" + std::string(500, '[') + "\\\"{\"";
  EXPECT_EQ(ParseJson(nested(3, brackets), &error), json::parse(nested(3, brackets)));
  EXPECT_TRUE(ParseJson("[1,", &error).is_discarded());
  EXPECT_NE(error.find("not valid JSON (parse error at line 1"), std::string::npos) << error;
}

// The range is checked on the value as parsed, before it is narrowed, and a value outside it or of
// the wrong kind gives nullopt instead of the nearest limit.
TEST(JsonInputTest, NumbersAreTakenOnlyWithinTheirRange) {
  EXPECT_EQ(WholeNumberIn(json::parse("18446744073709551615"), INT64_MIN, INT64_MAX), std::nullopt)
      << "the largest unsigned number is not -1";
  // Cut to 32 bits this would be 9, which lies within 0 to 31.
  EXPECT_EQ(WholeNumberIn(json::parse("4294967305"), 0, 31), std::nullopt);
  EXPECT_EQ(WholeNumberIn(json(-3), -5, 5), -3);
  EXPECT_EQ(WholeNumberIn(json(2.0), -5, 5), std::nullopt) << "a real number is not a whole number";
  // A double holds 1e300, but a float does not: narrowed first, it would be infinite.
  EXPECT_EQ(NumberIn(json::parse("1e300"), -FLT_MAX, FLT_MAX), std::nullopt);
  EXPECT_EQ(NumberIn(json(7), 0, 10), 7.0);
  EXPECT_EQ(NumberIn(json("7"), 0, 10), std::nullopt);
  // With its quotes the text is 502 characters long, and the result is cut to exactly the limit.
  EXPECT_EQ(QuoteJson(json(std::string(500, 'x'))).size(), kMaxQuoteLength);
}

TEST(RandomTest, RangesExcludeTheUpperWholeNumberAndIncludeRealEnds) {
  Random r(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    // The whole-number Range leaves out its upper end, so only 0, 1 and 2 can come; in 20000 draws
    // both 0 and 2 are as good as certain to turn up.
    const int v = r.Range(0, 3);
    ASSERT_TRUE(v >= 0 && v < 3);
    sawLow |= v == 0;
    sawHigh |= v == 2;
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives its lower end.
  EXPECT_EQ(r.Range(5, 5), 5);
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextBits(), b.NextBits()) << "a seed fixes the sequence";
}

}  // namespace
}  // namespace fc
