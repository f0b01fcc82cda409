// The physics subsystem on real Box2D: small scenes stepped with a fixed frame time.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <functional>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneData.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace fc {
namespace {
using nlohmann::json;

// One step of the simulation in seconds. The speeds in the tests are chosen against it: 6 units a
// second is 0.1 a step, so Frames(30) carries a ball at that speed 3 units.
constexpr float kDt = 1.0f / 60.0f;

// Writes down what the physics world tells its object; `then` runs inside the callback.
class Recorder final : public Component {
 public:
  FC_COMPONENT(Recorder)
  struct Seen {
    bool trigger;
    std::string other;
    const Component* ownShape;
    Vec2 point, normal;
  };
  void OnTriggerEnter(const Contact& c) override { Note(true, c); }
  void OnCollisionEnter(const Contact& c) override { Note(false, c); }
  void OnTapped() override { ++taps; }
  // Keeps the placement from before the step, so a contact callback can compare it with the
  // stepped one and show that it runs after the step, not during it.
  void FixedUpdate() override { beforeStep = Object().Position().XY(); }
  // Counts records of one kind, trigger or solid. With `other` left empty any name matches, so
  // Count(false) == 0 means that no solid contact was heard at all. The whole condition is a bool
  // and adds 0 or 1 per record.
  int Count(bool trigger, std::string_view other = {}) const {
    int n = 0;
    for (const Seen& s : seen) n += s.trigger == trigger && (other.empty() || s.other == other);
    return n;
  }
  std::vector<Seen> seen;
  int taps = 0;
  Vec2 beforeStep;  // the object's position as the current physics step began
  // Empty unless a test sets it, which is why Note checks it before the call.
  std::function<void(const Contact&)> then;

 private:
  // Records first and calls `then` second, so a callback that switches shapes off, removes its own
  // object or adds balls still leaves its contact counted.
  void Note(bool trigger, const Contact& c) {
    seen.push_back({trigger, c.other->Name(), c.ownShape, c.point, c.normal});
    if (then) then(c);
  }
};

// The layer table comes from the game's own assets while scenes come from the test assets, so a
// change to the game's layers shows up in these tests.
std::string GameLayers() { return std::string(FLAPCLIMB_SOURCE_ASSETS) + "/config/physics_layers.json"; }

class PhysicsTest : public ::testing::Test {
 protected:
  // The engine must exist before physics is installed into it, and `world_` only borrows what
  // Install returns. Recorder is registered by type because SceneDataDrivesBodiesAndShapes adds
  // none in code and yet reads them from the objects it loads.
  PhysicsTest() : engine_(Settings()) {
    SetLogQuiet(true);
    world_ = &Physics::Install(engine_, PhysicsLayers::Load(GameLayers()));
    engine_.Components().Register<Recorder>();
  }
  // Static because it runs in the constructor's initializer list, before `engine_` has been built.
  static EngineSettings Settings() {
    EngineSettings s;
    s.assetsDir = FLAPCLIMB_TEST_ASSETS;
    s.fixedFrameTime = true;
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(kDt);
  }
  Scene& GetScene() { return engine_.GetScene(); }

  // A ball of radius 0.25 that floats unless given gravity.
  SceneObject& Ball(const std::string& name, Vec2 at, Vec2 velocity = {}, int layer = 0, float gravity = 0) {
    // Layer and position are set before the body and the shape are added. Both the gravity scale
    // and the velocity are written explicitly, so a ball made with the default arguments hangs
    // still where it was put.
    SceneObject& o = Place(name, at, layer);
    auto& rb = o.Add<Rigidbody2D>();
    rb.SetGravityScale(gravity);
    rb.SetVelocity(velocity);
    o.Add<CircleCollider2D>().SetRadius(0.25f);
    o.Add<Recorder>();
    return o;
  }
  // A box shape with no body: it gets a static body of its own.
  SceneObject& Box(const std::string& name, Vec2 at, Vec2 size, bool trigger, int layer = 0) {
    SceneObject& o = Place(name, at, layer);
    auto& box = o.Add<BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    o.Add<Recorder>();
    return o;
  }
  SceneObject& Place(const std::string& name, Vec2 at, int layer) {
    SceneObject& o = GetScene().Create(name);
    o.SetLayer(layer);
    o.SetPosition({at.x, at.y, 0});
    return o;
  }
  // Both helpers dereference without a check: the object must carry the component. Box adds a
  // Recorder but no Rigidbody2D, so Body() is not for plain boxes.
  static Recorder& Rec(SceneObject& o) { return *o.Get<Recorder>(); }
  static Rigidbody2D& Body(SceneObject& o) { return *o.Get<Rigidbody2D>(); }

  Engine engine_;
  PhysicsWorld* world_;
};

TEST_F(PhysicsTest, TriggerAreaReportsOncePerEntry) {
  struct Case {
    const char* name;
    bool ballIsTrigger;
    bool concaveArea;  // split into several pieces that the ball crosses one after another
  };
  const Case cases[] = {
      {"solid meets trigger", false, false},
      {"trigger meets trigger", true, false},
      {"solid meets a trigger of several pieces", false, true},
  };
  // Objects of earlier cases stay in the scene, so each case plays 10 units above the last, far
  // out of reach of areas 2 units high.
  float lane = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lane += 10;
    SceneObject& area = Box("Area", {0, lane}, {2, 2}, true);
    if (c.concaveArea) {
      // The area keeps its box, switched off, and a polygon of the same outline takes over. The
      // notch in its top edge, down to (0, 0.5), makes it concave, and Box2D polygons are convex,
      // so it has to be built from more than one piece.
      area.Get<BoxCollider2D>()->SetEnabled(false);
      auto& notched = area.Add<PolygonCollider2D>();
      notched.SetPoints({{-1, -1}, {1, -1}, {1, 1}, {0.2f, 1}, {0, 0.5f}, {-0.2f, 1}, {-1, 1}});
      notched.SetTrigger(true);
    }
    SceneObject& ball = Ball("Ball", {-3, lane}, {6, 0});
    ball.Get<CircleCollider2D>()->SetTrigger(c.ballIsTrigger);

    Frames(30);  // x = 0: inside
    ASSERT_NEAR(ball.Position().x, 0, 0.05);
    EXPECT_EQ(Rec(ball).Count(true, "Area"), 1);
    EXPECT_EQ(Rec(area).Count(true, "Ball"), 1);

    Body(ball).SetVelocity({});
    // Box2D lets a body sleep after half a second at rest, which is 30 steps here; 40 steps pass
    // that point. Neither falling asleep nor resting inside may count as a second entry.
    Frames(40);  // staying inside, long enough to fall asleep
    EXPECT_EQ(Rec(ball).Count(true, "Area"), 1);

    // Leaves and returns: 30 steps at 0.1 take the ball to x = 3, clear of the area's edge at 1,
    // and 30 more bring it back to 0. Only this real exit allows the count to reach 2.
    Body(ball).SetVelocity({6, 0});
    Frames(30);  // x = 3: out
    Body(ball).SetVelocity({-6, 0});
    Frames(30);  // back in
    EXPECT_EQ(Rec(ball).Count(true, "Area"), 2);
    EXPECT_EQ(Rec(area).Count(true, "Ball"), 2);
    EXPECT_EQ(Rec(ball).Count(false), 0) << "a trigger contact is never a solid one";
    EXPECT_EQ(Rec(ball).seen[0].ownShape, ball.Get<CircleCollider2D>());
  }
}

TEST_F(PhysicsTest, SwitchedOffShapeReportsNothing) {
  SceneObject& area = Box("Area", {0, 0}, {2, 2}, true);
  SceneObject& wall = Box("Wall", {3, 0}, {0.5f, 4}, false);
  SceneObject& ball = Ball("Ball", {-3, 0}, {6, 0});
  // Switched off before the first frame, so the ball travels to the middle of the area with no
  // contact having begun.
  area.Get<BoxCollider2D>()->SetEnabled(false);

  Frames(30);
  ASSERT_NEAR(ball.Position().x, 0, 0.05);
  EXPECT_TRUE(Rec(ball).seen.empty());
  EXPECT_TRUE(Rec(area).seen.empty());

  // Switched on around the ball, the area reports the overlap as a new entry.
  Body(ball).SetVelocity({});
  // The ball has been stopped inside and does not cross the edge again. The entry must come from
  // the shape appearing around it, within a single frame.
  area.Get<BoxCollider2D>()->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Rec(ball).Count(true, "Area"), 1);

  // A solid shape switched off lets the ball through.
  wall.Get<BoxCollider2D>()->SetEnabled(false);
  Body(ball).SetVelocity({6, 0});
  // Sixty steps at 0.1 take the ball from 0 to about 6. The wall's near face is at 2.75, so a ball
  // held by it could not get past 2.5, let alone 4.
  Frames(60);
  EXPECT_GT(ball.Position().x, 4);
  EXPECT_EQ(Rec(ball).Count(false), 0);
  EXPECT_TRUE(Rec(wall).seen.empty());
}

TEST_F(PhysicsTest, HazardThatSwitchesItselfOffInItsCallbackFiresOnce) {
  SceneObject& hazard = Box("Hazard", {0, 0}, {2, 2}, true);
  // The shape is switched off while its own contact is being reported. The ball's side of the same
  // contact must still be delivered, whichever side is told first.
  Rec(hazard).then = [&](const Contact&) { hazard.Get<BoxCollider2D>()->SetEnabled(false); };
  SceneObject& ball = Ball("Ball", {-3, 0}, {6, 0});
  Frames(30);
  // The ball leaves to about x = -4 and then comes back to 0, crossing the hazard's place twice
  // more. A shape that had stayed on would have recorded a second entry.
  Body(ball).SetVelocity({-6, 0});
  Frames(40);
  Body(ball).SetVelocity({6, 0});
  Frames(40);
  EXPECT_EQ(Rec(hazard).Count(true), 1);
  EXPECT_EQ(Rec(ball).Count(true, "Hazard"), 1) << "both sides hear of the contact that began";
}

TEST_F(PhysicsTest, PoweredLayerPassesDeadlyThingsButBouncesOffWalls) {
  const PhysicsLayers& layers = world_->Layers();
  const int character = layers.Named("Character"), powered = layers.Named("CharacterPowered");
  const int deadly = layers.Named("Deadly"), creature = layers.Named("Creature");
  // Pins the numbers in the game's layer file, so that renumbering a layer fails here and not in
  // some distant place.
  ASSERT_EQ(character, 8);
  ASSERT_EQ(powered, 12);
  struct Case {
    const char* name;
    int layer;
    int switchTo;  // layer changed on the way, before reaching the hazards; -1: none
    bool dies;
  };
  const Case cases[] = {
      {"normal character", character, -1, true},
      {"powered character", powered, -1, false},
      {"powered up on the way", character, powered, false},
      {"power-up over on the way", powered, character, true},
  };
  std::vector<SceneObject*> balls;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Every lane holds the same course: DeadZone from -0.75 to -0.25, Dog from 0.25 to 0.75 and
    // the wall's face at 2.75. Only the ball's layer differs, and the lanes are 10 apart so that
    // they do not mix.
    const float lane = 10.0f * static_cast<float>(i);
    Box("DeadZone", {-0.5f, lane}, {0.5f, 2}, true, deadly);
    Box("Dog", {0.5f, lane}, {0.5f, 2}, true, creature);
    // Bounciness 1 sends the ball back at about the speed it came with. The wall is on layer 0,
    // which the powered layer still meets.
    Box("Wall", {3, lane}, {0.5f, 4}, false).Get<BoxCollider2D>()->SetBounciness(1);
    balls.push_back(&Ball("Ball", {-3, lane}, {6, 0}, cases[i].layer));
  }
  Frames(15);  // x = -1.5: short of the hazards
  // At x = -1.5 the ball's front is at -1.25, half a unit short of the DeadZone. The change of
  // layer has to reach the body's existing shape before the next contact is decided.
  for (size_t i = 0; i < std::size(cases); ++i)
    if (cases[i].switchTo >= 0) balls[i]->SetLayer(cases[i].switchTo);
  // The ball's centre meets the wall at 2.5, that is 5.5 units or 55 steps from the start. Sixty
  // steps in all leave about five for the way back, too few to reach the hazards a second time.
  Frames(45);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    Recorder& r = Rec(*balls[i]);
    EXPECT_EQ(r.Count(true, "DeadZone") > 0, cases[i].dies);
    EXPECT_EQ(r.Count(true, "Dog") > 0, cases[i].dies);
    EXPECT_EQ(r.Count(false, "Wall"), 1);
    EXPECT_LT(Body(*balls[i]).Velocity().x, -3) << "bounced back off the wall";
    EXPECT_LT(balls[i]->Position().x, 2.75f);
  }
}

TEST_F(PhysicsTest, ContactsArriveAfterTheStepWithBox2DUnlocked) {
  SceneObject& area = Box("Area", {0, 0}, {1, 1}, true);
  SceneObject& ball = Ball("Ball", {-2, 0}, {6, 0});
  SceneObject& target = Ball("Target", {3, 0});
  SceneObject* spawned = nullptr;
  int checked = 0;
  Rec(area).then = [&](const Contact& c) {
    // Box2D locks its world while it steps, and bodies cannot be made or destroyed then. An
    // unlocked world shows that contacts are held back and handed out after the step.
    EXPECT_FALSE(world_->World().IsLocked());
    // The ball has been stepped and written back to its object.
    EXPECT_EQ(c.other->Position().XY(), Body(*c.other).Position());
    EXPECT_NEAR(c.other->Position().x, Rec(ball).beforeStep.x + 6 * kDt, 1e-4);
    // Changing the world from here is safe.
    GetScene().Remove(area);
    // The ball's shape is changed while its own contact with the area is still being reported, and
    // a new body is made as well. Both would be refused or unsafe inside a locked step.
    ball.Get<CircleCollider2D>()->SetRadius(0.3f);
    spawned = &Ball("Spawned", {0, 5}, {}, 0, 1);
    ++checked;
  };
  // The ball touches the area after about 13 steps, having 1.25 units to cover. The remaining 47
  // or so let the spawned ball fall about 3 units from y = 5, hence the bound of 3, and let the
  // first ball reach the target.
  Frames(60);
  ASSERT_EQ(checked, 1);
  EXPECT_EQ(Rec(ball).Count(true, "Area"), 1) << "removal waits for the end of the frame: both sides hear";
  EXPECT_FALSE(GetScene().FindByName("Area"));
  ASSERT_TRUE(spawned);
  EXPECT_LT(spawned->Position().y, 3) << "a body made in a callback falls from the next step on";
  // Ball, Target and Spawned. The area had no Rigidbody2D, so this also shows that the static body
  // made for its shape went away with it.
  EXPECT_EQ(world_->World().GetBodyCount(), 3);

  // A solid contact carries where it happened and which way the other side lies.
  ASSERT_EQ(Rec(ball).Count(false, "Target"), 1);
  // Index 1, because the trigger contact with the area was recorded first. The normal points from
  // the object that is told towards the other one: +1 for the ball on the left, -1 for the target.
  EXPECT_NEAR(Rec(ball).seen[1].normal.x, 1, 1e-4);
  EXPECT_NEAR(Rec(ball).seen[1].point.x, 2.75f, 0.05f);  // between the surfaces
  ASSERT_EQ(Rec(target).Count(false, "Ball"), 1);
  EXPECT_NEAR(Rec(target).seen[0].normal.x, -1, 1e-4);
}

TEST_F(PhysicsTest, ObjectDeactivatedByAnEarlierCallbackGetsNothing) {
  SceneObject& left = Ball("Left", {-1, 0}, {3, 0});
  SceneObject& right = Ball("Right", {1, 0}, {-3, 0});
  // Each side is ready to switch the other off, so the test does not depend on which of the two
  // Box2D lists first. If the second callback were sent without looking at its object again, the
  // sum would be 2.
  Rec(left).then = [&](const Contact&) { right.SetActive(false); };
  Rec(right).then = [&](const Contact&) { left.SetActive(false); };
  Frames(30);
  EXPECT_EQ(Rec(left).seen.size() + Rec(right).seen.size(), 1u)
      << "whichever side heard first switched the other off";
}

TEST_F(PhysicsTest, KinematicBodyThatIsNotSimulatedStaysPutAndTouchesNothing) {
  SceneObject& area = Box("Area", {0, 0}, {2, 2}, true);
  // Starts inside the area and has a velocity, so both a contact and a movement would show if
  // switching the simulation off did not hold.
  SceneObject& frozen = Ball("Frozen", {0, 0}, {3, 0});
  Body(frozen).SetType(Rigidbody2D::BodyType::Kinematic);
  Body(frozen).SetSimulated(false);
  SceneObject& faller = Ball("Faller", {0, 3}, {}, 0, 1);

  // In 60 steps gravity takes the faller about 4.99 down, from y = 3 to about -1.99, through the
  // place of the frozen body.
  Frames(60);
  EXPECT_EQ(frozen.Position().XY(), (Vec2{0, 0}));
  EXPECT_TRUE(Rec(frozen).seen.empty());
  EXPECT_EQ(Rec(area).Count(true, "Frozen"), 0);
  EXPECT_EQ(Rec(faller).Count(false, "Frozen"), 0);
  EXPECT_LT(faller.Position().y, -1) << "fell straight through the frozen body";

  // Back to a simulated dynamic body: it moves again and takes part in contacts.
  Body(frozen).SetType(Rigidbody2D::BodyType::Dynamic);
  Body(frozen).SetSimulated(true);
  Frames(1);
  EXPECT_EQ(Rec(frozen).Count(true, "Area"), 1);
  // The velocity of 3 set at the start outlived the kinematic and unsimulated time: one step moves
  // the body 3/60 = 0.05.
  EXPECT_GT(frozen.Position().x, 0.04f);
}

TEST_F(PhysicsTest, MovingAPlacementMovesItsBody) {
  SceneObject& ball = Ball("Ball", {0, 0}, {1, 0});
  Frames(10);
  // Moves the scene object, not the body. The next step must take over the new placement first and
  // then add its own motion, so the ball ends at 10 + 1/60 and not near its old path.
  ball.SetPosition({10, 5, 0});
  ball.SetLocalRotation({0, 0, 30});
  Frames(1);
  EXPECT_NEAR(ball.Position().x, 10 + kDt, 1e-4);
  EXPECT_NEAR(ball.Position().y, 5, 1e-4);
  EXPECT_NEAR(Body(ball).Rotation(), 30, 1e-3);
  EXPECT_EQ(Body(ball).Velocity(), (Vec2{1, 0})) << "a jump keeps the velocity";

  // A wall moved by code carries its own static body along.
  SceneObject& wall = Box("Wall", {-20, 0}, {0.5f, 2}, false);
  // This frame gives the wall its static body at the far place, so the move that follows has an
  // existing body to carry along.
  Frames(1);
  wall.SetPosition({10.8f, 5, 0});
  // The wall's face is now at 10.55, which stops the ball's centre at about 10.3. Without the wall
  // 20 steps would take it to about 10.37, just past the bound below.
  Frames(20);
  EXPECT_EQ(Rec(ball).Count(false, "Wall"), 1);
  EXPECT_LT(ball.Position().x, 10.35f);

  // So does the body's own setter, at once.
  Body(ball).SetPosition({-4, -4});
  EXPECT_EQ(ball.Position().XY(), (Vec2{-4, -4}));
  EXPECT_EQ(Physics::OverlapPoint(engine_, {-4, -4}).size(), 1u);
}

// A saw or a creature put down onto a character that has fallen asleep must still be met,
// whether its shape has a static body of its own or sits on a kinematic one.
TEST_F(PhysicsTest, HazardMovedOntoASleepingBodyIsMet) {
  float lane = 0;
  for (const bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic hazard" : "static hazard");
    lane += 10;
    SceneObject& sleeper = Ball("Sleeper", {0, lane});
    SceneObject& hazard = Box("Saw", {5, lane}, {1, 1}, true);
    if (kinematic) hazard.Add<Rigidbody2D>().SetType(Rigidbody2D::BodyType::Kinematic);
    Frames(60);  // both long asleep
    // The saw now covers x from -0.3 to 0.7 and so the sleeper's centre. Box2D skips contacts in
    // which no awake, non-static body takes part, so moving the hazard alone is not enough:
    // something has to wake a body.
    hazard.SetPosition({0.2f, lane, 0});
    Frames(2);
    EXPECT_EQ(Rec(sleeper).Count(true, "Saw"), 1);
    EXPECT_EQ(Rec(hazard).Count(true, "Sleeper"), 1);
  }
}

// Once nothing moves, a step skips following the scene; whatever changes next must be followed.
TEST_F(PhysicsTest, AWorldAtRestFollowsALayerChangeAndABodyCarriedByItsParent) {
  SceneObject& post = Box("Post", {0, 0}, {1, 1}, false);
  SceneObject& parent = Ball("Parent", {10, 0});
  SceneObject& carried = GetScene().Create("Carried");
  carried.SetParent(&parent, false);
  carried.SetLocalPosition({0, 2, 0});
  carried.Add<Rigidbody2D>().SetGravityScale(0);
  carried.Add<CircleCollider2D>().SetRadius(0.25f);
  Frames(60);  // all asleep: nothing has moved for a while
  constexpr int kLayer = 5;
  post.SetLayer(kLayer);
  Frames(1);
  // The last argument is a bit mask of layers, here 1 << 5 = 32. The post was on layer 0 before,
  // so a filter left behind would make the result empty.
  EXPECT_EQ(Physics::OverlapPoint(engine_, {0, 0}, 1u << kLayer).size(), 1u) << "the post's filter follows its layer";
  Body(parent).SetPosition({20, 0});  // the physics' own move: no version bump below it
  Frames(1);
  // The child sits at (0, 2) under a parent now at (20, 0), so its shape is expected at (20, 2).
  const auto found = Physics::OverlapPoint(engine_, {20, 2});
  EXPECT_TRUE(std::find(found.begin(), found.end(), carried.Get<CircleCollider2D>()) != found.end())
      << "the child's body follows its parent";
}

TEST_F(PhysicsTest, ChildShapeContactsReachTheBodysObjectToo) {
  SceneObject& player = Ball("Player", {-3, 0}, {6, 0});
  // Has a shape but no Rigidbody2D, so the shape joins the body of the parent and moves as part of
  // it.
  SceneObject& kill = GetScene().Create("Kill");
  kill.SetParent(&player, false);
  kill.SetLocalPosition({1, 0, 0});
  auto& killArea = kill.Add<CircleCollider2D>();
  killArea.SetRadius(0.5f);
  killArea.SetTrigger(true);
  kill.Add<Recorder>();
  SceneObject& dog = Box("Dog", {1.5f, 0}, {0.5f, 0.5f}, true);

  Frames(30);  // the kill area, one unit ahead, overlaps the dog; the player's own shape does not
  EXPECT_EQ(killArea.AttachedBody(), &Body(player));
  EXPECT_NEAR(kill.Position().x, player.Position().x + 1, 1e-4) << "a child shape moves with its body";
  EXPECT_EQ(Rec(kill).Count(true, "Dog"), 1);
  // The one contact is told twice on this side: to the child that has the shape and to the object
  // that owns the body. `ownShape` lets the player tell its kill area from its own circle.
  ASSERT_EQ(Rec(player).Count(true, "Dog"), 1);
  EXPECT_EQ(Rec(player).seen[0].ownShape, &killArea);
  ASSERT_EQ(Rec(dog).Count(true, "Kill"), 1) << "the other side sees the child that carries the shape";

  // A shape put under another body at run time moves over to it.
  SceneObject& loose = Box("Loose", {-10, 0}, {0.2f, 0.2f}, true);
  loose.SetParent(&player, false);
  loose.SetLocalPosition({0, -1, 0});
  Frames(1);
  EXPECT_EQ(loose.Get<BoxCollider2D>()->AttachedBody(), &Body(player));
  const Vec2 under = player.Position().XY() + Vec2{0, -1};
  EXPECT_TRUE(loose.Get<BoxCollider2D>()->OverlapPoint(under));
}

TEST_F(PhysicsTest, ChildWithABodyOfItsOwnFollowsItsParentAndSpeaksForItself) {
  SceneObject& player = Ball("Player", {-3, 0}, {6, 0});
  SceneObject& magnet = GetScene().Create("Magnet");
  magnet.SetParent(&player, false);
  magnet.SetLocalPosition({0, 2, 0});
  // Its own body is what sets this child apart from the kill area above: contacts stop at the
  // magnet and are not passed up to the player. It is given no velocity, so its whole movement has
  // to come from the parent.
  magnet.Add<Rigidbody2D>().SetGravityScale(0);
  magnet.Add<CircleCollider2D>().SetTrigger(true);
  magnet.Add<Recorder>();
  Box("Pickup", {0, 2}, {0.2f, 0.2f}, true);

  Frames(30);
  EXPECT_NEAR(magnet.Position().x, player.Position().x, 1e-3);
  EXPECT_NEAR(magnet.Position().y, 2, 1e-3);
  EXPECT_EQ(Rec(magnet).Count(true, "Pickup"), 1);
  EXPECT_EQ(Rec(player).Count(true, "Pickup"), 0);
}

TEST_F(PhysicsTest, BodyAddedUnderExistingShapesTakesThemAlong) {
  SceneObject& crate = Box("Crate", {0, 0}, {1, 1}, false);
  Frames(1);
  // Null stands for a shape without a Rigidbody2D, even though a static body holds it inside the
  // physics world.
  EXPECT_EQ(crate.Get<BoxCollider2D>()->AttachedBody(), nullptr);
  crate.Add<Rigidbody2D>();
  // Half a second of free fall is about 1.27 units, enough to pass -1. A shape left on its old
  // static body would fail the overlap check at the crate's new place.
  Frames(30);
  EXPECT_EQ(crate.Get<BoxCollider2D>()->AttachedBody(), &Body(crate));
  EXPECT_LT(crate.Position().y, -1);
  EXPECT_TRUE(crate.Get<BoxCollider2D>()->OverlapPoint(crate.Position().XY()));
  EXPECT_NEAR(Body(crate).Mass(), 1, 1e-4) << "one square metre at density 1";
}

TEST_F(PhysicsTest, ShapesTakeTheirObjectsScaleRotationAndMirroring) {
  struct Probe {
    Vec2 point;
    bool inside;
  };
  struct Case {
    const char* name;
    // Puts a shape on a fresh object and returns it, so each case sets scale, rotation and parent
    // in the order it wants to test. The probes are world points.
    std::function<Collider2D&(SceneObject&)> make;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"box scaled (2, 3)",
       [](SceneObject& o) -> Collider2D& {
         // The default box is 1 by 1, so it grows to half sizes 1 and 1.5: (0.9, 1.4) is inside,
         // while 1.1 across and 1.6 up are outside.
         o.SetLocalScale({2, 3, 1});
         return o.Add<BoxCollider2D>();
       },
       {{{0.9f, 1.4f}, true}, {{1.1f, 0}, false}, {{0, 1.6f}, false}}},
      {"circle scaled 2 with an offset",
       [](SceneObject& o) -> Collider2D& {
         o.SetLocalScale({2, 2, 1});
         auto& c = o.Add<CircleCollider2D>();
         // The offset is scaled along with the radius: the centre lands at x = 2 with radius 1,
         // covering 1 to 3. That puts 2.9 inside and 0.9 outside.
         c.SetOffset({1, 0});
         return c;
       },
       {{{2.9f, 0}, true}, {{0.9f, 0}, false}}},
      {"box turned 90 degrees",
       [](SceneObject& o) -> Collider2D& {
         o.SetLocalRotation({0, 0, 90});
         auto& b = o.Add<BoxCollider2D>();
         b.SetSize({2, 0.5f});
         return b;
       },
       {{{0, 0.9f}, true}, {{0.9f, 0}, false}}},
      {"mirrored box with an offset",
       [](SceneObject& o) -> Collider2D& {
         // Half a turn about y is how a flat object gets mirrored: x changes sign, and the offset
         // of 1 ends up at -1.
         o.SetLocalRotation({0, 180, 0});
         auto& b = o.Add<BoxCollider2D>();
         b.SetOffset({1, 0});
         return b;
       },
       {{{-1, 0}, true}, {{1, 0}, false}}},
      {"concave polygon",
       [](SceneObject& o) -> Collider2D& {
         auto& p = o.Add<PolygonCollider2D>();
         // An L shape. The probe at (1.5, 1.5) lies in the missing corner, which a convex hull
         // drawn round the points would partly fill.
         p.SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
         return p;
       },
       {{{0.5f, 1.5f}, true}, {{1.5f, 0.5f}, true}, {{1.5f, 1.5f}, false}}},
      {"clockwise polygon of ten corners",
       [](SceneObject& o) -> Collider2D& {
         std::vector<Vec2> ring;
         // Corners 36 degrees apart, going clockwise. Ten is more than the eight vertices Box2D
         // allows in one polygon by default, so the ring has to be split.
         for (int i = 0; i < 10; ++i) ring.push_back({std::cos(-0.2f * kPi * i), std::sin(-0.2f * kPi * i)});
         auto& p = o.Add<PolygonCollider2D>();
         p.SetPoints(ring);
         return p;
       },
       {{{0, 0}, true}, {{0.9f, 0}, true}, {{1.1f, 0}, false}}},
      {"box on a scaled parent",
       [this](SceneObject& o) -> Collider2D& {
         SceneObject& parent = GetScene().Create("Parent");
         parent.SetLocalScale({2, 2, 1});
         o.SetParent(&parent, false);
         // The parent's scale applies to the child's position and its size: centre at x = 2, half
         // size 1, so the box runs from 1 to 3.
         o.SetLocalPosition({1, 0, 0});
         return o.Add<BoxCollider2D>();
       },
       {{{2.9f, 0}, true}, {{3.1f, 0}, false}, {{0.9f, 0}, false}}},
      {"edge", [](SceneObject& o) -> Collider2D& { return o.Add<EdgeCollider2D>(); }, {{{0, 0}, false}}},
      {"box of no size",
       [](SceneObject& o) -> Collider2D& {
         auto& b = o.Add<BoxCollider2D>();
         // This and the next two cases have no area that Box2D could use. They must simply contain
         // no point, and must not trip Box2D's own checks.
         b.SetSize({0, 1});
         return b;
       },
       {{{0, 0}, false}}},
      {"polygon of two points",
       [](SceneObject& o) -> Collider2D& {
         auto& p = o.Add<PolygonCollider2D>();
         p.SetPoints({{0, 0}, {1, 1}});
         return p;
       },
       {{{0.5f, 0.5f}, false}}},
      {"circle of negative radius",
       [](SceneObject& o) -> Collider2D& {
         auto& c = o.Add<CircleCollider2D>();
         c.SetRadius(-1);
         return c;
       },
       {{{0, 0}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Collider2D& shape = c.make(GetScene().Create(c.name));
    for (const Probe& p : c.probes)
      EXPECT_EQ(shape.OverlapPoint(p.point), p.inside) << "at (" << p.point.x << ", " << p.point.y << ")";
    shape.SetEnabled(false);
  }
}

TEST_F(PhysicsTest, ScaleChangedAtRunTimeReshapesWithoutANewEntry) {
  SceneObject& area = Box("Area", {0, 0}, {1, 1}, true);
  SceneObject& ball = Ball("Ball", {0, 0});
  Frames(1);
  ASSERT_EQ(Rec(ball).Count(true, "Area"), 1);
  // The half size grows from 0.5 to 1.5, which takes in the probe at 1.4. The ball lies inside
  // before and after, so rebuilding the shape must not be heard as leaving and entering again.
  area.SetLocalScale({3, 3, 1});
  Frames(5);
  EXPECT_TRUE(area.Get<BoxCollider2D>()->OverlapPoint({1.4f, 1.4f}));
  EXPECT_EQ(Rec(ball).Count(true, "Area"), 1) << "the overlap went on through the change";
}

TEST_F(PhysicsTest, TapGoesToTheTopmostObjectUnderThePoint) {
  SceneObject& back = Box("Back", {0, 0}, {2, 2}, true);
  back.SetPosition({0, 0, 1});
  SceneObject& front = Box("Front", {0.5f, 0}, {2, 2}, false);
  // The smaller z is nearer the viewer. Front covers x from -0.5 to 1.5 and Back from -1 to 1, so
  // a tap at 0.2 hits both and one at -0.8 hits only Back. Solid and trigger shapes can both be
  // tapped.
  front.SetPosition({0.5f, 0, -1});

  EXPECT_TRUE(DispatchTap(engine_, {0.2f, 0}));
  EXPECT_EQ(Rec(front).taps, 1);
  EXPECT_EQ(Rec(back).taps, 0);
  EXPECT_TRUE(DispatchTap(engine_, {-0.8f, 0}));
  EXPECT_EQ(Rec(back).taps, 1);

  front.Get<BoxCollider2D>()->SetEnabled(false);
  EXPECT_TRUE(DispatchTap(engine_, {0.2f, 0}));
  EXPECT_EQ(Rec(back).taps, 2) << "a switched-off shape cannot be tapped";
  EXPECT_FALSE(DispatchTap(engine_, {10, 10}));

  EXPECT_EQ(Physics::OverlapPoint(engine_, {0.2f, 0}).size(), 1u);
  EXPECT_TRUE(Physics::OverlapPoint(engine_, {0.2f, 0}, 1u << 5).empty()) << "layer 5 only";
}

TEST_F(PhysicsTest, BodyPropertiesTakeEffect) {
  struct Fall {
    float gravityScale;
    float drop;  // after one second of 60 steps, semi-implicit Euler
  };
  // Velocity is updated before position, so step k moves g * dt * dt * k. Adding k from 1 to 60
  // gives 60 * 61 / 2 = 1830, and 9.81 / 3600 * 1830 is about 4.987, a little more than the exact
  // 4.905.
  const float oneG = 9.81f * kDt * kDt * 60 * 61 / 2;
  const Fall falls[] = {{0, 0}, {1, oneG}, {2, 2 * oneG}};
  std::vector<SceneObject*> balls;
  for (size_t i = 0; i < std::size(falls); ++i)
    balls.push_back(&Ball("Ball", {10.0f * i, 0}, {}, 0, falls[i].gravityScale));
  SceneObject& spinner = Ball("Spinner", {-10, 0});
  Body(spinner).SetAngularVelocity(90);
  SceneObject& damped = Ball("Damped", {-30, 0}, {4, 0});
  // Box2D divides the velocity by 1 + dt * damping in each step. After 60 steps 4 becomes 4 *
  // (60/61)^60, about 1.48, just under the bound of 1.6.
  Body(damped).SetLinearDamping(1);

  Frames(60);
  for (size_t i = 0; i < std::size(falls); ++i)
    EXPECT_NEAR(balls[i]->Position().y, -falls[i].drop, 1e-3) << "gravity scale " << falls[i].gravityScale;
  EXPECT_NEAR(spinner.Rotation(), 90, 0.01) << "angular velocity is in degrees per second";
  EXPECT_NEAR(Body(spinner).AngularVelocity(), 90, 1e-3);
  EXPECT_LT(Body(damped).Velocity().x, 1.6f);
  EXPECT_NEAR(Body(*balls[0]).Mass(), kPi * 0.25f * 0.25f, 1e-4);

  // Removing the object takes its body out of the world.
  const int before = world_->World().GetBodyCount();
  GetScene().Remove(spinner);
  // Removal takes effect at the end of a frame, so the count can only drop once one has run.
  Frames(1);
  EXPECT_EQ(world_->World().GetBodyCount(), before - 1);
}

TEST_F(PhysicsTest, FixedRotationKeepsABoxLandingOnItsCornerTilted) {
  Box("Ground", {0, 0}, {40, 1}, false);
  // Indexed by the bool itself: 0 is the free box and 1 the one with fixed rotation.
  SceneObject* boxes[2];
  for (bool fixed : {false, true}) {
    SceneObject& o = Place(fixed ? "Fixed" : "Free", {fixed ? 10.0f : 0.0f, 2}, 0);
    o.SetLocalRotation({0, 0, 30});
    o.Add<Rigidbody2D>().SetFixedRotation(fixed);
    o.Add<BoxCollider2D>();
    boxes[fixed] = &o;
  }
  // Two seconds: the drop to the ground takes less than half of one, and the rest is time for the
  // free box to tip over and settle.
  Frames(120);
  EXPECT_GT(std::abs(boxes[0]->Rotation() - 30), 10) << "a free box tips over onto a side";
  EXPECT_NEAR(boxes[1]->Rotation(), 30, 1e-3);
}

TEST_F(PhysicsTest, DeactivatedBodyLeavesTheWorldAndComesBackWithItsVelocity) {
  SceneObject& area = Box("Area", {0, 0}, {1, 1}, true);
  SceneObject& ball = Ball("Ball", {-2, 0}, {3, 0});
  Frames(1);
  ball.SetActive(false);
  // The body is gone as soon as the object is switched off, with no frame in between. The velocity
  // therefore has to be kept outside the Box2D body to be there again on return.
  EXPECT_EQ(ball.Get<CircleCollider2D>()->AttachedBody(), nullptr);
  Frames(60);
  EXPECT_NEAR(ball.Position().x, -2 + 3 * kDt, 1e-4) << "an inactive object does not move";
  EXPECT_TRUE(Rec(area).seen.empty());
  ball.SetActive(true);
  // The ball goes on from -1.95 at 0.05 a step and reaches about -0.45, inside the area, whose
  // edge is at -0.5.
  Frames(30);
  EXPECT_EQ(Body(ball).Velocity(), (Vec2{3, 0}));
  EXPECT_EQ(Rec(area).Count(true, "Ball"), 1);
}

TEST_F(PhysicsTest, SceneDataDrivesBodiesAndShapes) {
  ASSERT_EQ(engine_.LoadSceneFile("physics/drop.json"), "");
  SceneObject& ball = *GetScene().FindByName("Ball");
  SceneObject& lift = *GetScene().FindByName("Lift");
  Rigidbody2D& rb = Body(ball);
  // Read before any frame has run, so these are the values from the scene data and not results of
  // a step.
  EXPECT_EQ(rb.Velocity(), (Vec2{1, 0}));
  EXPECT_EQ(rb.AngularVelocity(), 45);
  EXPECT_EQ(Body(lift).Type(), Rigidbody2D::BodyType::Kinematic);
  EXPECT_EQ(Body(*GetScene().FindByName("Odd")).Type(), Rigidbody2D::BodyType::Dynamic)
      << "an unknown body type is logged and read as dynamic";
  EXPECT_FALSE(GetScene().FindByName("Sleeper")->Get<BoxCollider2D>()->Enabled());
  // Area times density, with the factor 2 being the density that the scene gives the ball.
  EXPECT_NEAR(rb.Mass(), 2 * kPi * 0.25f * 0.25f, 1e-4);

  Frames(120);
  EXPECT_EQ(Rec(ball).Count(false, "Ground"), 1);
  EXPECT_EQ(Rec(ball).Count(true), 0) << "the switched-off trigger it fell through";
  EXPECT_NEAR(ball.Position().y, 0.75f, 0.02f) << "resting on the ground";
  EXPECT_NEAR(Rec(ball).seen[0].normal.y, -1, 1e-3);
  EXPECT_NEAR(lift.Position().y, 2, 1e-3) << "a kinematic body moves with its velocity";

  // Fields read the live body and write through to it.
  const json fields = ReadFields(rb);
  EXPECT_EQ(fields["bodyType"], "dynamic");
  EXPECT_NEAR(fields["velocity"][1].get<float>(), 0, 0.05);
  // An empty string means that the write succeeded, as with LoadSceneFile above. Gravity does not
  // act on a kinematic body, so from here the ball moves by its velocity alone: 30 steps at 2 lift
  // it from 0.75 to 1.75.
  EXPECT_EQ(WriteField(rb, "bodyType", "kinematic"), "");
  EXPECT_EQ(rb.Type(), Rigidbody2D::BodyType::Kinematic);
  EXPECT_EQ(WriteField(rb, "velocity", json::array({0, 2})), "");
  Frames(30);
  EXPECT_NEAR(ball.Position().y, 1.75f, 0.02f);

  // A clone gets a body of its own with the original's fields.
  SceneObject* copy = GetScene().Clone(ball, {5, 5, 0});
  ASSERT_TRUE(copy);
  Frames(30);
  EXPECT_NEAR(copy->Position().y, 6, 0.02f);
  EXPECT_NE(Body(*copy).Body(), rb.Body());
}

TEST(PhysicsLayersTest, ReadsTheMatrixOrSaysWhyNot) {
  struct Case {
    const char* name;
    const char* doc;
    const char* error;  // part of the reason; empty: read
    // Two layer numbers and whether they should meet. Several cases list a pair in both orders,
    // because a rule written once must hold from either side.
    std::vector<std::tuple<int, int, bool>> meets;
  };
  const Case cases[] = {
      {"nothing but names", R"({"layers": [{"layer": 3, "name": "Ghost"}]})", "", {{3, 3, true}, {0, 31, true}}},
      {"ignored pair, by name and number",
       R"({"layers": [{"layer": 3, "name": "Ghost"}], "ignore": [["Ghost", 5]]})",
       "",
       {{3, 5, false}, {5, 3, false}, {3, 4, true}}},
      {"exclusive layer",
       R"({"layers": [{"layer": 3, "name": "Ghost"}], "meetOnly": {"Ghost": [7, "Ghost"]}})",
       "",
       {{3, 7, true}, {3, 3, true}, {3, 0, false}, {0, 3, false}, {0, 0, true}}},
      {"unknown name", R"({"ignore": [["Ghost", 5]]})", "unknown layer \"Ghost\"", {}},
      {"layer out of range", R"({"layers": [{"layer": 32, "name": "Far"}]})", "outside 0 to 31", {}},
      {"pair of three", R"({"ignore": [[1, 2, 3]]})", "pairs", {}},
      {"not an object", R"([1, 2])", "expected an object", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsLayers layers;
    layers.SetMeet(1, 2, false);  // a mark that a failed read must leave alone
    const std::string error = layers.Read(json::parse(c.doc));
    // A non-empty `error` marks a document that must be refused. The check looks for part of the
    // message only, so the rest of its wording may change.
    if (*c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_FALSE(layers.Meet(1, 2));
      continue;
    }
    EXPECT_EQ(error, "");
    for (auto [a, b, meet] : c.meets) EXPECT_EQ(layers.Meet(a, b), meet) << a << " with " << b;
  }
  EXPECT_TRUE(PhysicsLayers::Load("/nonexistent/physics_layers.json").Meet(8, 9)) << "missing file: all meet";
}

TEST(PhysicsLayersTest, GameMatrixKeepsThePoweredCharacterSafe) {
  const PhysicsLayers layers = PhysicsLayers::Load(GameLayers());
  struct Pair {
    const char* a;
    const char* b;
    bool meet;
  };
  const Pair pairs[] = {
      {"Character", "Deadly", true},        {"Character", "Creature", true},   {"Character", "Default", true},
      {"Character", "Box", true},           {"Character", "Pickup", true},     {"CharacterPowered", "Deadly", false},
      {"CharacterPowered", "Creature", false}, {"CharacterPowered", "Default", true}, {"CharacterPowered", "Box", true},
      {"CharacterPowered", "Pickup", true}, {"KillArea", "Creature", true},    {"KillArea", "Deadly", false},
      {"KillArea", "Pickup", false},        {"MagnetArea", "Pickup", true},    {"MagnetArea", "Default", false},
  };
  for (const Pair& p : pairs) {
    const int a = layers.Named(p.a), b = layers.Named(p.b);
    // Stops before a name missing from the file could hand a negative number to Meet.
    ASSERT_GE(a, 0) << p.a;
    ASSERT_GE(b, 0) << p.b;
    EXPECT_EQ(layers.Meet(a, b), p.meet) << p.a << " with " << p.b;
  }
  EXPECT_EQ(layers.Named("Deadly"), 9);
  EXPECT_EQ(layers.Named("Pickup"), 13);
}

TEST(PhysicsAutomationTest, BodyCommandReportsTheBody) {
  EngineSettings settings;
  settings.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
  settings.fixedFrameTime = true;
  Engine engine(settings);
  Automation automation;
  // Goes through the app's own installer instead of the fixture, since that is what is given the
  // Automation that has to answer the command.
  InstallPhysics(engine, Options{}, automation);
  SceneObject& ball = engine.GetScene().Create("Ball");
  ball.SetPosition({1, 2, 3});
  auto& rb = ball.Add<Rigidbody2D>();
  ball.Add<CircleCollider2D>();
  rb.SetVelocity({4, 0});
  rb.SetAngularVelocity(-320);
  rb.SetGravityScale(0);
  engine.GetScene().Create("Plain");

  const json r = automation.Answer(engine, R"({"cmd":"body","object":"Ball"})");
  // No frame is run, so the reply shows exactly what was set. The whole object is compared: an
  // added or missing field fails too. The z of 3 comes from the scene object, as a Box2D body has
  // only x and y.
  EXPECT_EQ(r, json({{"ok", true},
                     {"velocity", {4.0, 0.0}},
                     {"angularVelocity", -320.0},
                     {"gravityScale", 0.0},
                     {"simulated", true},
                     {"position", {1.0, 2.0, 3.0}}}));
  // An object without a body and a name that does not exist get different messages, so a script
  // can tell the two apart.
  EXPECT_NE(automation.Answer(engine, R"({"cmd":"body","object":"Plain"})").dump().find("has no Rigidbody2D"),
            std::string::npos);
  EXPECT_NE(automation.Answer(engine, R"({"cmd":"body","object":"Nobody"})").dump().find("no object named"),
            std::string::npos);
}

}  // namespace
}  // namespace fc
