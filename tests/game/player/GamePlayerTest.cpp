// The character: its launch, taps, score and floor markers, what it touches (burgers, hazards,
// boxes, walls), its revive, and the camera that follows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/SettingsKeys.h"
#include "game/player/CameraFollow.h"
#include "game/world/MapGenerator.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

// The run controller, counting the game-overs the character reports.
class CountingGameManager final : public GameManager {
 public:
  FC_COMPONENT(CountingGameManager)
  void GameOver() override {
    // Counts each call before passing it on, so the run still ends as usual and a second report of
    // the same death would show as 2.
    ++gameOvers;
    GameManager::GameOver();
  }
  int gameOvers = 0;
};

// Each test calls MakeCharacter first, as these pointers are null until then. Tests that loop over
// cases call Boot() and then MakeCharacter again, which points them at the new objects. body_ is
// set only when a body is asked for, so Vy() needs a character made with one.
class GamePlayerTest : public GameFixture {
 protected:
  // The character at `at` on layer 8, with the run controller that launches it and an effect
  // recorder. With a body it is a dynamic circle of radius 0.3 in a physics world.
  MyPlayer& MakeCharacter(Vec3 at, bool body) {
    if (body) InstallPhysics();
    SceneObject& controller = Create("GameManager");
    controller_ = &controller.Add<CountingGameManager>();
    SceneObject& p = Create("Player", at, MyPlayer::kNormalLayer);
    if (body) {
      body_ = &p.Add<Rigidbody2D>();
      p.Add<CircleCollider2D>().SetRadius(0.3f);
    }
    player_ = &p.Add<MyPlayer>();
    // The two are bound both ways: the controller launches the character, and the character
    // reports its game-over to the controller.
    player_->GameManager.Bind(&controller);
    controller_->Player.Bind(&p);
    SceneObject& fx = Create("FxManager");
    fx_ = &fx.Add<FxRecorder>();
    player_->FxManager.Set(&fx);
    return *player_;
  }
  // Presses play and waits until taps count (0.2 s to the launch, 0.5 s more to control).
  void LaunchAndWait() {
    // 0.75 s leaves three frames of margin after the 0.7 s at which taps begin to count.
    controller_->GameStart();
    Seconds(0.75f);
  }
  // Sets x and z to 0 as well, so any sideways travel since the launch is dropped.
  void MoveTo(float y) { player_->Object().SetPosition({0, y, 0}); }
  void Tap() {
    // The queued tap is taken in by the frame that follows, so a Tap() itself costs one frame and
    // has to be counted in a test's timing.
    engine_->GetInput().QueueTap();
    Frames(1);
  }
  float Vy() const { return body_->Velocity().y; }
  int Saved(const char* key) { return Store().GetInt(key); }

  // The tag, not the name, says what the shape is to the character. The name matters only for
  // hazards, where one called "DeadZone" is treated differently from others with that tag.
  SceneObject& Shape(const std::string& name, const std::string& tag, Vec2 at, Vec2 size, bool trigger, int layer) {
    SceneObject& o = Create(name, {at.x, at.y, 0}, layer);
    o.SetTag(tag);
    auto& box = o.Add<BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
  }

  CountingGameManager* controller_ = nullptr;
  MyPlayer* player_ = nullptr;
  Rigidbody2D* body_ = nullptr;
  FxRecorder* fx_ = nullptr;
};

TEST_F(GamePlayerTest, TheRunIsEnabledTwelveFramesAfterThePlayPress) {
  MakeCharacter({0, 0, 0}, false);
  Frames(1);
  controller_->GameStart();
  Frames(11);
  EXPECT_FALSE(GameManager::Enable) << "0.183 s after the press";
  EXPECT_EQ(MyPlayer::Direction, 0);
  Frames(1);
  EXPECT_TRUE(GameManager::Enable) << "0.2 s after the press";
  EXPECT_EQ(MyPlayer::Direction, 1);
}

TEST_F(GamePlayerTest, TapsFlapOnlyOnceLaunchedAndNeverInAMenu) {
  MakeCharacter({0, 0, 0}, true);
  // A flap sets the vertical speed to this value instead of adding to it. A speed of exactly 6.5
  // therefore proves a flap, and one more than 0.5 away proves that the tap did nothing.
  player_->Velocity = 6.5f;
  Frames(1);
  controller_->GameStart();

  // With the tap's own frame this makes 30 frames, or 0.5 s. The next two taps end on frames 40
  // and 48, either side of frame 42, where 0.7 s have passed.
  Frames(29);
  Tap();  // 0.5 s after the press
  EXPECT_GT(std::abs(Vy() - 6.5f), 0.5f) << "still rising from the launch, vy " << Vy();
  Frames(9);
  Tap();  // 0.67 s
  EXPECT_GT(std::abs(Vy() - 6.5f), 0.5f) << "vy " << Vy();
  EXPECT_EQ(Saved("Tap"), 0) << "taps in the first 0.7 s are not counted";

  Frames(7);
  Tap();  // 0.8 s
  EXPECT_EQ(Vy(), 6.5f);
  EXPECT_EQ(Saved("Tap"), 1);

  GameManager::InMenu = true;
  // These frames let gravity pull the speed away from 6.5. Without them an ignored tap would look
  // the same as a flap.
  Frames(5);
  Tap();
  EXPECT_GT(std::abs(Vy() - 6.5f), 0.5f) << "a tap on a menu is not a flap; vy " << Vy();
  EXPECT_EQ(Saved("Tap"), 1);

  GameManager::InMenu = false;
  Frames(5);
  Tap();
  EXPECT_EQ(Vy(), 6.5f);
  EXPECT_EQ(Saved("Tap"), 2);
}

TEST_F(GamePlayerTest, ScoreCountsFloorsOfThreeUnitsFromTenAboveTheLaunchAndNeverFalls) {
  const float launch = 2.5f;
  MakeCharacter({0, launch, 0}, false);
  Frames(1);
  LaunchAndWait();
  const struct {
    float above;  // units above the launch height
    int score;
  } steps[] = {{0, 0}, {9.9f, 0}, {12.9f, 0}, {13, 1}, {16, 2}, {15.9f, 2}, {0, 2}, {-30, 2}, {19, 3}, {40.1f, 10}};
  // The steps act on one character in this order. The drops from 16 to 15.9, 0 and -30 have to
  // keep the 2 already earned, and 19 then raises it to 3.
  for (auto& s : steps) {
    SCOPED_TRACE(s.above);
    MoveTo(launch + s.above);
    Frames(1);
    EXPECT_EQ(GameManager::Score, s.score);
  }
}

TEST_F(GamePlayerTest, AFloorMarkerComesAtEveryTenthFloor) {
  const float launch = 2.5f;
  const float first = launch + 10;  // floor 0
  MakeCharacter({0, launch, 0}, false);
  Frames(1);
  LaunchAndWait();
  auto markers = [&] { return fx_->PointsOf("FloorText"); };

  // This is a tenth of a floor too low. Cutting -0.1 towards zero would give floor 0 and bring the
  // marker too early.
  MoveTo(first - 0.3f);
  Frames(1);
  EXPECT_TRUE(markers().empty()) << "below floor 0";

  MoveTo(first);
  Frames(1);
  ASSERT_EQ(markers().size(), 1u);
  // The marker appears 30.5 above the character, and its z carries the floor number plus 10, so
  // floor 0 gives 10.
  EXPECT_EQ(markers()[0], (Vec3{0, first + 30.5f, 10}));

  for (float floor : {0.5f, 5.0f, 9.9f}) {
    MoveTo(first + 3 * floor);
    Frames(1);
  }
  EXPECT_EQ(markers().size(), 1u) << "nothing between floors 0 and 10";

  // The character passes floor 10 without stopping on it, and the marker must still come. Its
  // height is taken from where the character is, at floor 10.2, and not from floor 10 itself.
  MoveTo(first + 3 * 10.2f);
  Frames(1);
  ASSERT_EQ(markers().size(), 2u);
  EXPECT_GE(markers()[1].z, 20);
  EXPECT_LT(markers()[1].z, 21);
  EXPECT_FLOAT_EQ(markers()[1].y, first + 3 * 10.2f + 30.5f);

  MoveTo(first + 3 * 10.6f);
  Frames(1);
  EXPECT_EQ(markers().size(), 2u) << "one marker per tenth floor";
}

TEST_F(GamePlayerTest, TheHundredthFloorsMarkerChangesTheSkyOnce) {
  const float launch = 0;
  MakeCharacter({0, launch, 0}, false);
  SceneObject& mapObject = Create("Map");
  MapGenerator& map = mapObject.Add<MapGenerator>();
  map.StageEmpty = {"templates/empty.json"};
  player_->Map.Bind(&mapObject);
  Frames(1);
  LaunchAndWait();

  // A steady climb of 0.3 floors a frame, as the character's real speeds give.
  float floor = -1;
  // The sky is checked before each step, so it is seen unchanged in every frame that ends with a
  // score below 100, and the loop stops at the first frame that reaches it.
  while (GameManager::Score < 100) {
    ASSERT_EQ(map.CurrentSky(), -1) << "no sky change before floor 100 (floor " << floor << ")";
    floor += 0.3f;
    MoveTo(launch + 10 + 3 * floor);
    Frames(1);
    // Ends the test if the score stops following the height, which would otherwise keep the loop
    // running for ever.
    ASSERT_LT(floor, 101);
  }
  EXPECT_EQ(map.CurrentSky(), 0);
  Frames(10);
  EXPECT_EQ(map.CurrentSky(), 0) << "a single change";
  EXPECT_EQ(fx_->PointsOf("FloorText").size(), 11u) << "floors 0, 10, ..., 100";
}

// Pickups: the wallet and the tally of earned burgers, doubled for the premium characters.
TEST_F(GamePlayerTest, BurgersGoToTheWalletUnlessTheCharacterIsDead) {
  // Only the wallet's gain doubles, not the tally's. Characters 29 and 30 stand either side of the
  // change: a big burger takes the wallet from 5 to 11 for 29 and to 17 for 30, while the tally
  // goes from 7 to 10 for both.
  const struct {
    const char* tag;
    int character;
    bool dead;
    int wallet, earned;
  } cases[] = {
      {"Burgar", 0, false, 2, 1},     {"Burgar", 29, false, 2, 1},    {"Burgar", 30, false, 4, 1},
      {"BurgarBig", 0, false, 6, 3},  {"BurgarBig", 29, false, 6, 3}, {"BurgarBig", 30, false, 12, 3},
      {"Burgar", 30, true, 0, 0},     {"BurgarBig", 0, true, 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tag << ", character " << c.character << (c.dead ? ", dead" : ""));
    Boot();
    MakeCharacter({0, 0, 0}, true);
    Store().SetInt("PlayerSelect", c.character);
    Store().SetInt(keys::kWallet, 5);
    Store().SetInt("EarnBurger", 7);
    Frames(1);
    if (c.dead) MyPlayer::isDead = true;
    // A handle is kept because a collected burger is removed from the scene, and a reference to it
    // would then dangle.
    const ObjectHandle burger = Shape("Pickup", c.tag, {0, 0}, {0.6f, 0.6f}, true, 13).Handle();
    Frames(3);
    // Written through keys::kWallet and read back by its literal name, which also fixes the name
    // the wallet is stored under.
    EXPECT_EQ(Saved("currency_burgar"), 5 + c.wallet);
    EXPECT_EQ(Saved("EarnBurger"), 7 + c.earned);
    EXPECT_EQ(GetScene().IsValid(burger), c.dead) << "a collected burger is gone, one left alone stays";
  }
}

TEST_F(GamePlayerTest, TheWalletAndTheTalliesStopAtTheLargestInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  MakeCharacter({0, 0, 0}, true);
  // One below the limit, so the burger's gain does not fit and a plain addition would overflow.
  // The tap count starts at the limit itself, where even one more is too many.
  Store().SetInt(keys::kWallet, kMax - 1);
  Store().SetInt("EarnBurger", kMax - 1);
  Store().SetInt("Tap", kMax);
  Frames(1);
  LaunchAndWait();
  Tap();
  EXPECT_EQ(Saved("Tap"), kMax);
  // The launch has moved the character by now, so the burger is put wherever it currently is.
  Shape("Pickup", "BurgarBig", {player_->Object().Position().x, player_->Object().Position().y}, {0.6f, 0.6f}, true,
        13);
  Frames(3);
  EXPECT_EQ(Saved("currency_burgar"), kMax);
  EXPECT_EQ(Saved("EarnBurger"), kMax);
}

TEST_F(GamePlayerTest, HazardsKillOnceAndOnlyTheNamedDeadZoneStaysArmed) {
  // All these shapes carry the tag "DeadZone" and differ by name. With two overlapping, only the
  // one that killed is switched off; the other meets a character already dead and stays on.
  const struct {
    std::vector<const char*> hazards;  // overlapping the character at once
    int switchedOff;                   // the one that killed, unless it is the armed "DeadZone"
  } cases[] = {{{"Spikes"}, 1}, {{"DeadZone"}, 0}, {{"Spikes", "Saw"}, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hazards.size() << " hazards, the first " << c.hazards[0]);
    Boot();
    MakeCharacter({0, 0, 0}, true);
    Frames(1);
    std::vector<Collider2D*> shapes;
    for (const char* name : c.hazards)
      shapes.push_back(Shape(name, "DeadZone", {0, 0}, {0.8f, 0.8f}, true, 0).Get<Collider2D>());
    Frames(2);
    EXPECT_TRUE(MyPlayer::isDead);
    EXPECT_EQ(std::count_if(shapes.begin(), shapes.end(), [](Collider2D* s) { return !s->Enabled(); }), c.switchedOff);
    // The shape named "DeadZone" is still on and still overlaps the character, so half a second is
    // given for a second game-over to show up.
    Frames(30);
    EXPECT_EQ(controller_->gameOvers, 1) << "one death, one game over";
  }
}

TEST_F(GamePlayerTest, BoxesAndWallsTurnTheCharacter) {
  const struct {
    const char* tag;
    int layer;
    Vec2 at, size;
    float startX;
    Vec2 velocity;
    int direction;
  } cases[] = {
      {"Box", 10, {0, -1}, {3, 0.4f}, 0, {0, -6}, -1},  // straight above the box's centre: left
      {"Box", 10, {0, -1}, {3, 0.4f}, -0.25f, {0, -6}, 1},
      {"Box", 10, {0, -1}, {3, 0.4f}, 0.25f, {0, -6}, -1},
      {"LeftWall", 9, {-1.5f, 0}, {0.4f, 6}, 0, {-6, 0}, 1},
      {"RightWall", 9, {1.5f, 0}, {0.4f, 6}, 0, {6, 0}, -1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tag << " from x " << c.startX);
    Boot();
    MakeCharacter({c.startX, 0, 0}, true);
    Shape(c.tag, c.tag, c.at, c.size, false, c.layer);
    Frames(1);
    body_->SetVelocity(c.velocity);
    // The run is never started here, so Direction stays 0 until something is hit. A value left
    // from the case before would end the loop at once. Thirty frames at 6 units a second cover 3
    // units, more than the distance to any of the shapes.
    for (int i = 0; i < 30 && MyPlayer::Direction == 0; ++i) Frames(1);
    EXPECT_EQ(MyPlayer::Direction, c.direction);
  }
}

TEST_F(GamePlayerTest, ReviveBringsTheCharacterBackAfterOnePointOneSeconds) {
  // With the camera up to 3 above, the character returns where it died. Beyond that it returns 3.5
  // higher, at 7.5, and at x 0, which is not the camera's x of 0.5.
  const struct {
    float cameraAbove;
    Vec3 after;
  } cases[] = {{3, {1.2f, 4, 0}}, {3.01f, {0, 7.5f, 0}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.cameraAbove);
    Boot();
    MakeCharacter({1.2f, 4, 0}, false);
    SceneObject& camera = Create("Camera", {0.5f, 4 + c.cameraAbove, -10});
    player_->_Camera.Set(&camera);
    Frames(1);
    // The death has to take hold within this call, since the next line checks it with no frame in
    // between.
    player_->StartSequence(player_->Die(2));
    ASSERT_TRUE(MyPlayer::isDead);
    player_->StartSequence(player_->Revive());
    Seconds(1.05f);
    EXPECT_TRUE(MyPlayer::isDead);
    EXPECT_EQ(player_->Object().Position(), (Vec3{1.2f, 4, 0}));
    Seconds(0.07f);
    EXPECT_FALSE(MyPlayer::isDead);
    EXPECT_EQ(MyPlayer::Direction, 1);
    EXPECT_EQ(player_->Object().Position(), c.after);
  }
}

// With a view size of 5.3 the deadly depth lies between 6.7 and 6.9 below the camera, so the
// character may sink about 1.5 past that size before it dies.
TEST_F(GamePlayerTest, ACharacterBelowTheViewDiesShieldedOrNot) {
  const struct {
    float belowCamera;
    bool shield, dies;
  } cases[] = {{6.7f, false, false}, {6.9f, false, true}, {6.9f, true, true}, {40, true, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.belowCamera << " below the camera" << (c.shield ? ", shielded" : ""));
    Boot();
    MakeCharacter({0, 0, 0}, false);
    SceneObject& camera = Create("Camera", {0, 0, -10});
    camera.Add<Camera>().viewSize = 5.3f;
    player_->_Camera.Set(&camera);
    Frames(1);
    LaunchAndWait();
    if (c.shield) player_->StartSequence(player_->ShieldStart());
    MoveTo(-c.belowCamera);
    Frames(1);
    EXPECT_EQ(MyPlayer::isDead, c.dies);
  }
}

// The camera is too close for the revive to lift the character: it comes back on the hazard.
TEST_F(GamePlayerTest, ARevivedCharacterIsSparedByTheHazardItDiedOnAndBlinks) {
  for (bool solid : {false, true}) {
    SCOPED_TRACE(solid ? "a solid obstacle" : "a deadly trigger");
    Boot();
    MakeCharacter({0, 0, 0}, true);
    SpriteRenderer& sprite = player_->Object().Add<SpriteRenderer>();
    SceneObject& camera = Create("Camera", {0, 1, -10});
    camera.Add<Camera>();
    player_->_Camera.Set(&camera);
    // Without gravity the character does not drop off the hazard while it waits for the revive.
    body_->SetGravityScale(0);
    Frames(1);
    Shape("Spikes", solid ? "Obstacle" : "DeadZone", {0, 0}, {1, 1}, !solid, 0);
    Frames(2);
    ASSERT_TRUE(MyPlayer::isDead);
    player_->StartSequence(player_->Revive());
    Seconds(1.15f);
    ASSERT_FALSE(MyPlayer::isDead);
    EXPECT_LT(sprite.color.a, 1) << "the spared character blinks";
    Seconds(0.5f);
    EXPECT_FALSE(MyPlayer::isDead);
    EXPECT_EQ(controller_->gameOvers, 1);
    // This is 2.85 s after the revive began and about 1.75 s after the character came back, by
    // which time the grace and the blinking must both have ended.
    Seconds(1.2f);
    EXPECT_EQ(sprite.color.a, 1);
    body_->SetVelocity({0, 0});
    MoveTo(8);
    // A new hazard is needed because the trigger named "Spikes" was switched off when it killed.
    Shape("Saw", solid ? "Obstacle" : "DeadZone", {0, 8}, {1, 1}, !solid, 0);
    Frames(3);
    EXPECT_TRUE(MyPlayer::isDead) << "once the grace is over, hazards kill again";
  }
}

// Needs no character: the camera follows a bare object that the tests move by hand.
class GameCameraTest : public GameFixture {};

TEST_F(GameCameraTest, FollowsOnlyDuringTheRunAndSinksAtMostFiveBelowItsHighest) {
  SceneObject& target = Create("Target");
  SceneObject& cameraObject = Create("Camera", {0, -1.4f, -10});
  Camera& camera = cameraObject.Add<Camera>();
  CameraFollow& follow = cameraObject.Add<CameraFollow>();
  follow.target.Set(&target);
  Frames(1);

  // Taken after the first frame, so that it includes what the camera sets up for itself at the
  // start.
  const Vec3 resting = cameraObject.Position();
  const float restingView = camera.viewSize;
  for (int i = 1; i <= 60; ++i) {
    target.SetPosition({0, i / 6.0f, 0});
    Frames(1);
    ASSERT_EQ(cameraObject.Position(), resting) << "frame " << i << " before the run";
    ASSERT_EQ(camera.viewSize, restingView);
  }

  GameManager::Enable = true;
  float highest = resting.y;
  // The peak is updated during the fall too, because the camera may still be rising when the
  // target turns round.
  auto step = [&](float targetY) {
    target.SetPosition({0, targetY, 0});
    Frames(1);
    const float y = cameraObject.Position().y;
    highest = std::max(highest, y);
    return y;
  };
  float y = 10;
  for (int i = 0; i < 120; ++i) step(y += 20.0f / 120);  // climbs 20 units in 2 s
  EXPECT_GT(highest, 25) << "the camera came up with the character";
  EXPECT_NE(camera.viewSize, restingView) << "the view eases to its run size";
  // The target drops 50 units, from 30 to -20, far more than the camera may sink, so the limit is
  // certain to be reached.
  for (int i = 0; i < 300; ++i) {  // falls at 10 units a second for 5 s
    const float cameraY = step(y -= 10.0f / 60);
    ASSERT_GE(cameraY, highest - CameraFollow::kMaxDrop - 1e-4f) << "frame " << i << " of the fall";
  }
  EXPECT_NEAR(cameraObject.Position().y, highest - CameraFollow::kMaxDrop, 1e-3f) << "it followed down to the limit";
  EXPECT_EQ(cameraObject.Position().x, 0);
}

// The start's offset easing comes to its end: it lands on the scene's offset and its sequence
// stops instead of running for the rest of the scene.
TEST_F(GameCameraTest, TheStartOffsetEasesBackToTheSceneValueAndStops) {
  SceneObject& target = Create("Target");
  SceneObject& cameraObject = Create("Camera", {0, -1.4f, -10});
  cameraObject.Add<Camera>();
  CameraFollow& follow = cameraObject.Add<CameraFollow>();
  follow.target.Set(&target);
  // Set before the first frame, because the start takes this as the value to return to and then
  // shifts it: -2.4 + 1.4 gives the -1 expected below.
  follow.cameraOffset = {0, -2.4f, 0};
  Frames(1);
  ASSERT_FLOAT_EQ(follow.cameraOffset.y, -1.0f) << "held 1.4 lower at the start";
  GameManager::Enable = true;
  Seconds(4 + 12);
  EXPECT_FLOAT_EQ(follow.cameraOffset.y, -2.4f);
  // This counts the sequences of the whole scheduler. It can be 0 only because nothing else in
  // this scene leaves one running.
  EXPECT_EQ(engine_->GetScheduler().RunningCount(), 0u) << "the easing is over";
}

}  // namespace
}  // namespace fc::gametest
