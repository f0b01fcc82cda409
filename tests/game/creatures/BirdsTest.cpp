// Birds: when they act, their looks, the dropping window, the walking legs and the rider, and
// their one way of dying.
#include <gtest/gtest.h>

#include <set>

#include "game/creatures/Bird1.h"
#include "game/creatures/BirdPoo.h"
#include "game/creatures/BirdShit.h"
#include "game/creatures/BirdWalk.h"
#include "platform/physics/Colliders.h"
#include "support/CreatureFixture.h"

namespace fc::gametest {
namespace {

// Runs birds in a small scene, steps it by frames or seconds, and reads back animation states,
// positions, sounds and recorded effects. The helpers build a bird from an animated object, a
// trigger circle and the behaviour, in that order, and set its options before the first frame
// runs. Timed tests step to just before and just after an expected moment, so their waits add up
// along the test and cannot be changed one at a time. Contacts are delivered by calling
// OnTriggerEnter directly, without moving bodies together.
class BirdsTest : public CreatureFixture {
 protected:
  template <class B>
  B& MakeBird(Vec3 at) {
    SceneObject& o = Animated("Bird", at);
    o.Add<CircleCollider2D>().SetTrigger(true);
    // The behaviour is added last, and the death test relies on this: it reaches each bird through
    // Components().back().
    return o.Add<B>();
  }
  BirdPoo& MakePooBird(float height) {
    auto& bird = MakeBird<BirdPoo>({1, height, 2});
    bird.PooObject = {"templates/dropping.json"};
    return bird;
  }
  BirdWalk& MakeWalker(bool invers, bool waitForGhar) {
    SceneObject& rider = Animated("Rider", {});
    auto& bird = MakeBird<BirdWalk>({0, 1, 0});
    bird.Invers = invers;
    bird.WaitForGhar = waitForGhar;
    bird.Character.Set(&rider);
    // As a child the rider is carried along by the bird, yet it has an animation state of its own
    // that tests can read.
    rider.SetParent(&bird.Object());
    return bird;
  }
  int CountNamed(const char* name) {
    int n = 0;
    // Inactive objects are not visited, so they do not count.
    GetScene().ForEachActiveObject([&](const SceneObject& o) { n += o.Name() == name; });
    return n;
  }
};

TEST_F(BirdsTest, APerchedBirdActsOnlyWhenLessThanNineUnitsAwayInHeight) {
  const struct {
    float height;
    // The limit is strict and the same above and below: 9 and -9 are too far, 8.99 and -8.99 are
    // near enough.
    bool acts;
  } cases[] = {{9, false}, {-9, false}, {8.99f, true}, {-8.99f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    Build();
    auto& bird = MakeBird<Bird1>({1, c.height, 0});
    std::set<std::string> states;
    for (int i = 0; i < FramesIn(30); ++i) {
      Frames(1);
      states.insert(StateOf(bird.Object()));
    }
    // Comparing whole sets works both ways: an acting bird must show all three states and never be
    // seen in "Idle", and a distant one must show nothing else.
    const std::set<std::string> expected =
        c.acts ? std::set<std::string>{"Pelk", "Ghar", "Turn"} : std::set<std::string>{"Idle"};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(audio_->TimesOf("Bird").empty(), !c.acts) << "a squawk comes with Ghar";
  }
}

TEST_F(BirdsTest, GranniesLeaveBirdsPlainAndHellCharactersGiveThemTheHellLook) {
  const struct {
    int character;
    int look;
  } cases[] = {{3, 0}, {12, 0}, {26, 3}, {33, 3}, {10, 1}, {11, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    Build();
    // The selection is stored before the birds are made, so they find it whenever they read it.
    Store().SetInt("PlayerSelect", c.character);
    auto& perched = MakeBird<Bird1>({1, 0, 0});
    auto& walker = MakeWalker(false, true);
    Seconds(8);
    EXPECT_EQ(perched.Look(), c.look);
    EXPECT_EQ(walker.Look(), c.look);
    if (c.look == 3) {
      EXPECT_EQ(StateOf(perched.Object()), "Idle_Hell") << "a looked bird only idles";
      EXPECT_EQ(StateOf(*walker.Character.Get()), "SpritIdle_Hell");
      // The walker is built to wait for its squawk, so this silence covers the rider as well as
      // the perched bird.
      EXPECT_TRUE(audio_->calls.empty());
    }
  }
}

// The window runs from 5.8 units below the bird to 3 above it, both ends outside.
TEST_F(BirdsTest, APooBirdDropsOnlyWithTheCharacterInsideItsWindow) {
  // Heights are the bird's, so the signs look reversed: 5.8 puts the character 5.8 below the bird,
  // and -3 puts it 3 above.
  const struct {
    float birdHeight;  // the character stays at 0
    bool drops;
  } cases[] = {{5.8f, false}, {5.79f, true}, {-3, false}, {-2.99f, true}, {0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.birdHeight);
    // Each case needs a new scene: the 5.79 case leaves a dropping behind, and the -3 case after
    // it expects none.
    Build();
    auto& bird = MakePooBird(c.birdHeight);
    // This stops one frame short of the first try, and the three frames that follow carry the bird
    // past it.
    Seconds(3 - kDt);
    EXPECT_EQ(StateOf(bird.Object()), "Idle");
    Frames(3);
    EXPECT_EQ(StateOf(bird.Object()), c.drops ? "Shit" : "Pelk") << "one try every three seconds";
    Seconds(0.35f);
    EXPECT_EQ(CountNamed("Dropping"), c.drops ? 1 : 0);
  }
}

TEST_F(BirdsTest, ADroppingFallsFromTheBirdEvenWhenTheCharacterLeftMeanwhile) {
  auto& bird = MakePooBird(1);
  Seconds(3.05f);
  ASSERT_EQ(StateOf(bird.Object()), "Shit");
  player_->SetPosition({0, 50, 0});
  // The try at 3 s releases its dropping 0.3 s later. The clock now reads 3.25 s, so nothing has
  // fallen yet; the next step takes it to 3.4 s.
  Seconds(0.2f);
  EXPECT_EQ(CountNamed("Dropping"), 0);
  Seconds(0.15f);
  ASSERT_EQ(CountNamed("Dropping"), 1);
  const SceneObject* dropping = GetScene().FindByName("Dropping");
  EXPECT_EQ(dropping->Position().x, 1);
  EXPECT_EQ(dropping->Position().y, 1);
  // The bird stands at depth 2 and the dropping is placed 0.1 further back.
  EXPECT_NEAR(dropping->Position().z, 2.1f, 1e-6) << "just behind the bird";
  // With the character gone from the window, the next try pecks: one every 3 s, no 0.3 s more.
  Seconds(3);
  EXPECT_EQ(StateOf(bird.Object()), "Pelk");
  EXPECT_EQ(CountNamed("Dropping"), 1);

  dropping->Get<BirdShit>()->OnTriggerEnter(KillContact(nullptr));
  Frames(1);
  EXPECT_EQ(CountNamed("Dropping"), 0) << "a kill area clears a dropping away";
}

TEST_F(BirdsTest, InversChoosesOnlyTheFirstLegAndLegsAlternateAfterIt) {
  for (bool invers : {false, true}) {
    SCOPED_TRACE(invers);
    Build();
    auto& bird = MakeWalker(invers, false);
    Frames(1);
    std::vector<int> legs;  // the heading of each leg walked, in order
    float last = bird.Object().Position().x;
    for (int i = 0; i < FramesIn(16); ++i) {
      Frames(1);
      const float x = bird.Object().Position().x;
      // Frames in which the bird stands still are skipped, and a heading is recorded only when it
      // changes, so one leg gives one element however many frames it lasts.
      if (x != last) {
        const int heading = x > last ? 1 : -1;
        if (legs.empty() || legs.back() != heading) legs.push_back(heading);
        EXPECT_EQ(bird.Object().Local().scale.x, static_cast<float>(heading)) << "it faces where it walks";
      }
      // Legs end 1.5 units either side of the start; the extra 0.03 allows for the last step
      // overshooting.
      EXPECT_GE(x, -1.5f - 0.03f);
      EXPECT_LE(x, 1.5f + 0.03f);
      last = x;
    }
    const int first = invers ? -1 : 1;
    // Four legs are two full rounds, enough to show that `invers` shifts the pattern without
    // altering it: 1, -1, 1, -1 against -1, 1, -1, 1.
    ASSERT_GE(legs.size(), 4u);
    for (size_t i = 0; i < legs.size(); ++i) EXPECT_EQ(legs[i], i % 2 == 0 ? first : -first);
  }
}

// The rider squawks 0.8 s after a turn; the bird stands from 0.4 s to 1.8 s after the turn, so
// its next leg (which begins and plays "Walk" at 1.5 s) waits 0.3 s more before it moves.
TEST_F(BirdsTest, ARiderThatWaitsForItsSquawkHoldsTheBirdStillForOnePointFourSeconds) {
  auto& bird = MakeWalker(false, true);
  // The bird is at height 1, so 10.5 leaves a gap of 9.5. The later move to 12 makes it exactly
  // 11, which already counts as too far.
  player_->SetPosition({0, 10.5f, 0});  // the bird walks with the character less than 11 units away
  int spells = 0, spellFrames = 0;
  float heldAt = 0;
  for (int i = 0; i < FramesIn(90); ++i) {
    Frames(1);
    const float x = bird.Object().Position().x;
    if (bird.Waiting()) {
      if (spellFrames == 0) heldAt = x;
      ++spellFrames;
      EXPECT_EQ(x, heldAt) << "a waiting bird does not advance";
    } else if (spellFrames > 0) {
      // A spell is measured once it has ended, so one still running when the loop stops is not
      // counted. One frame of tolerance covers rounding of the 1.4 s.
      EXPECT_NEAR(spellFrames, FramesIn(1.4f), 1);
      ++spells;
      spellFrames = 0;
    }
  }
  EXPECT_GT(spells, 3) << "a third of the turns squawk";
  EXPECT_FALSE(audio_->TimesOf("Bird").empty());

  player_->SetPosition({0, 12, 0});
  // These seconds let a leg already under way come to its end before the resting place is noted.
  Seconds(4);
  const float x = bird.Object().Position().x;
  Seconds(6);
  EXPECT_EQ(bird.Object().Position().x, x) << "11 or more units away it stands where it is";
}

TEST_F(BirdsTest, EveryBirdDiesAtOnceOnAKillAreaAndLeavesItsEffectWhereItWas) {
  auto& perched = MakeBird<Bird1>({1, 2, 2});
  auto& pooer = MakePooBird(3);
  auto& walker = MakeWalker(false, false);
  Seconds(3);  // the walker is mid-leg
  const Vec3 walkerAt = walker.Object().Position();
  // Being away from its starting point matters: otherwise an effect placed at the start would pass
  // as one placed where the bird died.
  ASSERT_NE(walkerAt.x, 0);
  SceneObject* birds[] = {&perched.Object(), &pooer.Object(), &walker.Object()};
  std::vector<ObjectHandle> handles;
  std::vector<Vec3> places;
  for (SceneObject* b : birds) {
    // Handles and places are taken before the contacts, because the objects are gone by the time
    // they are compared.
    handles.push_back(b->Handle());
    places.push_back(b->Position());
    auto* shape = b->Get<Collider2D>();
    SceneObject& burger = Create("Burgar");
    burger.SetTag("Burgar");
    b->Components().back()->OnTriggerEnter({nullptr, &burger, shape, {}, {}});
    EXPECT_TRUE(shape->Enabled()) << "only a kill area kills";
    b->Components().back()->OnTriggerEnter(KillContact(shape));
    // The collider is off as soon as the contact returns, while the object itself is checked for
    // removal only after the next frame.
    EXPECT_FALSE(shape->Enabled());
  }
  Frames(1);
  for (ObjectHandle h : handles) EXPECT_FALSE(GetScene().IsValid(h));
  // The order counts too: effects must be recorded in the order in which the birds were killed.
  EXPECT_EQ(fx_->birdDeaths, places);
  EXPECT_EQ(places[2], walkerAt);
}

}  // namespace
}  // namespace fc::gametest
