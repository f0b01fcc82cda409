// Turbo, shield and jet from start to end, the pickups that start them, the stock they use, and
// the magnet; and that the areas riding on the character never act as the character itself.
#include <gtest/gtest.h>

#include "game/core/SettingsKeys.h"
#include "game/player/Magnet.h"
#include "game/player/PowerupPickup.h"
#include "platform/core/Messaging.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

// A test first writes stock and upgrade levels to the store, then calls MakeCharacter, then starts
// a power-up by message or lays a pickup on the character, and reads the result after some frames.
// The members point into the scene of the latest MakeCharacter call, so a test that boots again
// for each table row must call it again before using them.
class PowerupTest : public GameFixture {
 protected:
  // A character floating still at the origin (no gravity) with its kill areas, magnet area,
  // shield visual and trail as the game scene sets them up, and an effect recorder.
  void MakeCharacter() {
    InstallPhysics();
    SceneObject& p = Create("Player", {}, MyPlayer::kNormalLayer);
    p.SetTag("Player");
    p.Add<Rigidbody2D>().SetGravityScale(0);
    // The body is the smallest shape, 0.3, inside the kill areas of 0.6 and 1.6 and the magnet
    // area of 1.0, so a test can place an object that meets an outer area and not the body.
    p.Add<CircleCollider2D>().SetRadius(0.3f);
    big_ = &Area(p, "KillTriggerBig", 1.6f, "KillTrigger");
    small_ = &Area(p, "KillTriggerSmal", 0.6f, "KillTrigger");
    // Both kill areas begin switched off, so finding one on later shows that the power-up did it.
    big_->SetEnabled(false);
    small_->SetEnabled(false);
    magnetArea_ = &Area(p, "Magnet", 1.0f, "").Object();
    magnetArea_->SetActive(false);
    magnetArea_->Add<Magnet>()._Player.Set(&p);
    player_ = &p.Add<MyPlayer>();
    player_->KillTriggerBig.Bind(&big_->Object());
    player_->KillTriggerSmal.Bind(&small_->Object());
    player_->Magnet.Set(magnetArea_);
    // The renderer has to be there before the bind, because ShieldEffect hands back the renderer,
    // whose colour the tests read, and not the object.
    SceneObject& shield = Create("ShieldEffect");
    shield.SetActive(false);
    shield.Add<SpriteRenderer>();
    player_->ShieldEffect.Bind(&shield);
    trail_ = &Create("PowerTrail");
    trail_->SetActive(false);
    player_->PowerTrail.Set(trail_);
    SceneObject& fx = Create("FxManager");
    fx_ = &fx.Add<FxRecorder>();
    player_->FxManager.Set(&fx);
    // One frame with every reference in place. The magnet test reads the area's visibility and
    // scale straight after this, so the stored values must have been applied by then.
    Frames(1);
  }
  // Makes a trigger circle as a child of `parent` and returns the collider. The kill areas are
  // switched through that collider alone, while the magnet area is switched through its whole
  // object.
  CircleCollider2D& Area(SceneObject& parent, const char* name, float radius, const char* tag) {
    SceneObject& o = Create(name, {}, 14);
    o.SetParent(&parent);
    o.SetTag(tag);
    auto& circle = o.Add<CircleCollider2D>();
    circle.SetRadius(radius);
    circle.SetTrigger(true);
    return circle;
  }
  // The tag doubles as the object's name. No power-up component is added here; a test that needs
  // one adds it itself, and keeps a handle instead of the reference when the pickup may be used
  // up.
  SceneObject& Pickup(const char* tag, Vec2 at, float radius = 0.3f) {
    SceneObject& o = Create(tag, {at.x, at.y, 0}, 13);
    o.SetTag(tag);
    auto& circle = o.Add<CircleCollider2D>();
    circle.SetRadius(radius);
    circle.SetTrigger(true);
    return o;
  }
  void Start(const char* message) { SendMessage(player_->Object(), message); }
  // Goes by the layer, not by IsTurbo and the like: those flags are already clear when the large
  // kill area comes on, while the layer is checked for its return only once that area is off
  // again.
  bool Protected() const { return player_->Object().Layer() == MyPlayer::kPoweredLayer; }
  Color ShieldColour() const { return player_->ShieldEffect.Get()->color; }
  size_t PowerupEffects() const { return fx_->PointsOf("StartPowerup").size(); }

  MyPlayer* player_ = nullptr;
  CircleCollider2D* big_ = nullptr;
  CircleCollider2D* small_ = nullptr;
  SceneObject* magnetArea_ = nullptr;
  SceneObject* trail_ = nullptr;
  FxRecorder* fx_ = nullptr;
};

// Each power-up protects, then clears creatures around it for 0.2 s, then is over.
TEST_F(PowerupTest, EachPowerUpProtectsForItsTimeThenEndsWithTheLargeKillArea) {
  // `protects` includes `warning`: a shield at level 0 is white for 6 s and red for 2 s, 8 s in
  // all. The jet row stores turbo level 4 yet expects only 3 s, less than the turbo's own 6.5 s at
  // level 2.
  const struct {
    const char* message;
    const char* upgradeKey;
    int level;
    float protects;  // seconds in layer 12 before the large kill area comes on
    float warning;   // of which the last ones show the shield red
  } cases[] = {
      {"TurboStart", "TurboUpgrade", 2, 6.5f, 0},
      {"ShieldStart", "ShieldUpgrade", 4, 14, 2},
      {"ShieldStart", "ShieldUpgrade", 0, 8, 2},
      {"JetStart", "TurboUpgrade", 4, 3, 0},
      {"TurboStart", "TurboUpgrade", 9, 0, 0},  // no such level: no wait at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.message << " at level " << c.level);
    Boot();
    Store().SetInt(c.upgradeKey, c.level);
    MakeCharacter();
    Start(c.message);
    const bool shield = std::string(c.message) == "ShieldStart";
    float now = 0;
    // Takes a time counted from the start of the power-up and runs only the part still missing, so
    // calls must go forward in time. For the level 0 shield, at(5.95) runs 5.95 s and at(6.05)
    // then runs 0.1 s more.
    const auto at = [&](float t) {
      Seconds(t - now);
      now = t;
    };
    // With no protected time the large kill area comes on at once, so there is no earlier state to
    // look at.
    if (c.protects > 0) {
      EXPECT_TRUE(Protected());
      EXPECT_TRUE(small_->Enabled());
      EXPECT_EQ(trail_->ActiveSelf(), !shield) << "turbo and jet leave a trail";
      // Checks keep 0.05 s away from each change, so that frame rounding cannot put them on the
      // wrong side of it.
      at(c.protects - c.warning - 0.05f);
      EXPECT_TRUE(Protected());
      EXPECT_FALSE(big_->Enabled());
      if (shield) {
        EXPECT_EQ(ShieldColour(), (Color{1, 1, 1, 1}));
      }
      if (c.warning > 0) {
        at(c.protects - c.warning + 0.05f);
        EXPECT_EQ(ShieldColour(), (Color{1, 0, 0, 1})) << "the red warning";
        at(c.protects - 0.05f);
        EXPECT_TRUE(Protected()) << "the warning still protects";
        EXPECT_FALSE(big_->Enabled());
      }
    }
    at(c.protects + 0.05f);
    EXPECT_TRUE(big_->Enabled()) << "the large kill area clears the way at the end";
    EXPECT_FALSE(player_->IsTurbo() || player_->IsShield() || player_->IsJet()) << "a new start is allowed";
    // For the level 2 turbo the large area is on from 6.5 to 6.7 s: the checks at 6.55 and 6.65
    // find it on, and the one at 6.75 finds it off and everything else put back.
    at(c.protects + 0.15f);
    EXPECT_TRUE(big_->Enabled()) << "for 0.2 s";
    at(c.protects + 0.25f);
    EXPECT_FALSE(big_->Enabled());
    EXPECT_FALSE(small_->Enabled());
    EXPECT_FALSE(Protected());
    EXPECT_FALSE(trail_->ActiveSelf());
    EXPECT_FALSE(player_->ShieldEffect.Get()->Object().ActiveSelf());
  }
}

// Both stocks begin at 3, so a refused start that still took one would show. Only the first turbo
// may bring a number down, to 2.
TEST_F(PowerupTest, AStartWhileAnotherRunsIsRefusedAndUsesNoStock) {
  Store().SetInt("ShieldNumber", 3);
  Store().SetInt("TurboNumber", 3);
  MakeCharacter();
  Start("TurboStart");
  EXPECT_EQ(Store().GetInt("TurboNumber"), 2);
  EXPECT_EQ(PowerupEffects(), 1u);
  // The turbo is among the refused starts too. Its flag is already set and would not give a second
  // start away, so the stock and the effect count below do that.
  for (const char* other : {"ShieldStart", "TurboStart", "JetStart"}) {
    Start(other);
    EXPECT_FALSE(player_->IsShield() || player_->IsJet()) << other;
  }
  EXPECT_EQ(Store().GetInt("ShieldNumber"), 3);
  EXPECT_EQ(Store().GetInt("TurboNumber"), 2);
  EXPECT_EQ(PowerupEffects(), 1u) << "no effect for a refused start";
  const ObjectHandle pickup = Pickup("ShieldPickup", {0, 0}).Handle();
  GetScene().Get(pickup)->Add<ShieldPowerup>();
  // The pickup lies at the origin, on the character's own shape, so they meet without either
  // moving.
  Frames(3);
  EXPECT_FALSE(GetScene().IsValid(pickup)) << "a pickup that met a refusal is still used up";
  EXPECT_FALSE(player_->IsShield());
  EXPECT_EQ(Store().GetInt("ShieldNumber"), 3);
}

// A start is allowed while the last power-up clears the way; that ending must not take the new
// one's protection, nor leave its flag set for good.
TEST_F(PowerupTest, APowerUpStartedWhileTheLastOneClearsTheWayKeepsItsProtection) {
  // At level 0 the turbo protects for 3.5 s and the shield for 6 + 2 s; the waits below are built
  // from these numbers.
  Store().SetInt("TurboUpgrade", 0);
  Store().SetInt("ShieldUpgrade", 0);
  MakeCharacter();
  Start("TurboStart");
  // Halfway through the turbo's 0.2 s of clearing, which runs from 3.5 to 3.7 s.
  Seconds(3.5f + 0.1f);
  Start("ShieldStart");
  ASSERT_TRUE(player_->IsShield());
  // Runs on to 3.8 s, past the moment when the turbo would put the layer, the small area and the
  // visuals back.
  Seconds(0.2f);
  EXPECT_TRUE(Protected()) << "the turbo's end came in the shield's time";
  EXPECT_TRUE(small_->Enabled());
  EXPECT_TRUE(player_->ShieldEffect.Get()->Object().ActiveSelf());
  EXPECT_FALSE(trail_->ActiveSelf()) << "the shield leaves no trail";
  // The shield is now 8.2 s old, so its 8 s are over and its flag is clear. The next 0.2 s take it
  // beyond its own clearing time.
  Seconds(6 + 2);
  EXPECT_FALSE(player_->IsShield());
  Seconds(0.2f);
  EXPECT_FALSE(Protected());
  // A flag left behind by either earlier power-up would refuse this start.
  Start("JetStart");
  EXPECT_TRUE(player_->IsJet()) << "a later power-up starts";
}

// A power-up handed over inside the last one's 0.2 s ending has exactly its own areas: the small
// one, not the ending's large one, which would kill creatures 1.6 units away for all its time.
TEST_F(PowerupTest, AHandoverInTheLastOnesEndingLeavesOnlyTheNewOnesAreas) {
  const struct {
    const char* first;
    float firstLasts;  // seconds to its ending
    const char* then;  // a message, or "Jet" for a jet pickup touched
    float thenLasts;   // seconds to the new one's ending
  } cases[] = {
      {"TurboStart", 3.5f, "ShieldStart", 6 + 2},
      {"TurboStart", 3.5f, "Jet", 3},
      {"JetStart", 3, "ShieldStart", 6 + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first << " then " << c.then);
    Boot();
    MakeCharacter();
    Start(c.first);
    Seconds(c.firstLasts + 0.1f);
    ASSERT_TRUE(big_->Enabled()) << "the first one is in its ending";
    if (std::string(c.then) == "Jet")
      Pickup("Jet", {0, 0});
    else
      Start(c.then);
    Frames(2);
    ASSERT_TRUE(player_->IsTurbo() || player_->IsShield() || player_->IsJet()) << "the new one started";
    const auto onlyItsOwnArea = [&](const char* when) {
      EXPECT_FALSE(big_->Enabled()) << when;
      EXPECT_TRUE(small_->Enabled()) << when;
      EXPECT_TRUE(Protected()) << when;
    };
    onlyItsOwnArea("as it starts");
    Seconds(0.3f);
    onlyItsOwnArea("once the last one's ending is over");
    Seconds(c.thenLasts - 0.5f);
    onlyItsOwnArea("near its own end");
    Seconds(0.5f + 0.3f);
    EXPECT_FALSE(big_->Enabled()) << "its own ending is over";
    EXPECT_FALSE(small_->Enabled());
    EXPECT_FALSE(Protected());
  }
}

// Stock is used only by a living character: a button pressed just after a death spends nothing.
TEST_F(PowerupTest, ADeadCharacterStartsNoPowerUpAndKeepsItsStock) {
  Store().SetInt("TurboNumber", 2);
  Store().SetInt("ShieldNumber", 2);
  MakeCharacter();
  player_->StartSequence(player_->Die(1));
  for (int frame = 1; frame <= 5; ++frame) {
    Frames(1);
    Start("TurboStart");
    Start("ShieldStart");
  }
  EXPECT_FALSE(player_->IsTurbo() || player_->IsShield());
  EXPECT_FALSE(Protected());
  EXPECT_EQ(Store().GetInt("TurboNumber"), 2);
  EXPECT_EQ(Store().GetInt("ShieldNumber"), 2);
}

// A pickup starts its power-up even at stock 0, which stays 0 and does not go negative. When there
// is stock the start takes one, so 2 shields become 1.
TEST_F(PowerupTest, PickupsStartTheirPowerUpWithOrWithoutStock) {
  const struct {
    bool shield;
    int stock, after;
  } cases[] = {{true, 0, 0}, {true, 2, 1}, {false, 0, 0}, {false, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.shield ? "shield" : "turbo") << " with stock " << c.stock);
    Boot();
    const char* key = c.shield ? "ShieldNumber" : "TurboNumber";
    Store().SetInt(key, c.stock);
    MakeCharacter();
    SceneObject& pickup = Pickup("Pickup", {0, 0});
    if (c.shield) pickup.Add<ShieldPowerup>();
    else pickup.Add<TurboPowerup>();
    // Taken before the frames run, because the pickup is gone afterwards and the reference with
    // it.
    const ObjectHandle handle = pickup.Handle();
    Frames(3);
    EXPECT_EQ(c.shield ? player_->IsShield() : player_->IsTurbo(), true);
    EXPECT_EQ(Store().GetInt(key), c.after);
    EXPECT_FALSE(GetScene().IsValid(handle));
  }
}

// Levels 0 to 4 give a scale of 1.1 + 0.4 * level, so level 3 gives 2.3, whether one or two
// magnets are owned. Level 7 is off the ladder and leaves the scale at 1, as does having no
// magnet.
TEST_F(PowerupTest, TheMagnetAreaGrowsWithItsUpgradeAndIsHiddenWithoutAMagnet) {
  const struct {
    int magnets, level;
    bool shown;
    float scale;
  } cases[] = {{1, 0, true, 1.1f}, {1, 1, true, 1.5f}, {2, 2, true, 1.9f}, {1, 3, true, 2.3f},
               {1, 4, true, 2.7f}, {1, 7, true, 1},    {0, 4, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.magnets << " magnets, level " << c.level);
    Boot();
    Store().SetInt("MagnetNumber", c.magnets);
    Store().SetInt("MagnetUpgrade", c.level);
    MakeCharacter();
    EXPECT_EQ(magnetArea_->ActiveSelf(), c.shown);
    EXPECT_FLOAT_EQ(magnetArea_->Local().scale.x, c.scale);
    EXPECT_FLOAT_EQ(magnetArea_->Local().scale.y, c.scale);
  }
}

// The magnet and the kill areas ride on the character's body, yet only its own shape collects,
// and nothing that touches only them kills it.
TEST_F(PowerupTest, OnlyTheCharactersOwnShapeCollectsOrDies) {
  Store().SetInt("MagnetNumber", 1);
  MakeCharacter();
  magnetArea_->Get<Magnet>()->smoothTime = 0;  // the area notices, nothing is pulled
  small_->SetEnabled(true);
  // Its near edge is at 0.9 - 0.3 = 0.6, clear of the body's 0.3 but well within the magnet area,
  // which reaches 1.1 at level 0.
  const ObjectHandle big = Pickup("BurgarBig", {0.9f, 0}).Handle();
  const ObjectHandle jet = Pickup("Jet", {-0.9f, 0}).Handle();
  SceneObject& spikes = Pickup("DeadZone", {0, 0.75f}, 0.1f);
  Frames(3);
  EXPECT_TRUE(GetScene().IsValid(big)) << "a big burger in the magnet area stays";
  EXPECT_TRUE(GetScene().IsValid(jet)) << "a jet in the magnet area stays";
  EXPECT_FALSE(player_->IsJet());
  EXPECT_FALSE(MyPlayer::isDead) << "a hazard touching only the kill area";
  EXPECT_TRUE(spikes.Get<CircleCollider2D>()->Enabled());
  // Still zero, so the big burger was not paid out either.
  EXPECT_EQ(Store().GetInt(keys::kWallet), 0);
}

// The first burger starts out of the body's reach, so only the pull can bring it in. The second is
// removed by the test in the middle of its pull.
TEST_F(PowerupTest, TheMagnetPullsSmallBurgersInAndLetsGoOfOnesThatVanish) {
  Store().SetInt("MagnetNumber", 1);
  MakeCharacter();
  Magnet& magnet = *magnetArea_->Get<Magnet>();
  magnet.smoothTime = 0.2f;
  const ObjectHandle pulled = Pickup("Burgar", {0.9f, 0.2f}).Handle();
  Frames(2);
  // A copy of the position, since the burger itself is collected in the frames that follow.
  const Vec3 closer = GetScene().Get(pulled)->Position();
  EXPECT_LT(closer.x, 0.9f);
  EXPECT_LT(closer.y, 0.2f);
  Frames(10);
  EXPECT_FALSE(GetScene().IsValid(pulled)) << "pulled onto the character and collected";
  // One small burger pays 2. The same 2 at the end of the test shows that the vanished burger paid
  // nothing.
  EXPECT_EQ(Store().GetInt(keys::kWallet), 2);

  magnet.smoothTime = 0.01f;
  const ObjectHandle vanishing = Pickup("Burgar", {-0.9f, 0}).Handle();
  Frames(2);
  GetScene().Remove(*GetScene().Get(vanishing));
  Frames(3);  // the pull finds its burger gone and ends, with nothing left to touch
  EXPECT_FALSE(GetScene().IsValid(vanishing));
  EXPECT_EQ(Store().GetInt(keys::kWallet), 2);
}

}  // namespace
}  // namespace fc::gametest
