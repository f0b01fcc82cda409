// Dogs: when they bark, how long a cycle lasts, the looks, and the slide out of the shaft.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/creatures/Dog.h"
#include "platform/physics/Colliders.h"
#include "support/CreatureFixture.h"

namespace fc::gametest {
namespace {

// Each case sets up dogs with MakeDog, lets time run or sends a contact, and reads the outcome
// from the recorded sounds, the animation states and the dog's position. MakeDog gives the dog a
// trigger shape and a separate animated object for its bark effect. The sound recorder keeps the
// time and height of the calls, which is how bark rhythm and range are checked without listening
// to anything.
class DogTest : public CreatureFixture {
 protected:
  Dog& MakeDog(Vec3 at, bool firstDog = false) {
    SceneObject& o = Animated("Dog", at);
    o.Add<BoxCollider2D>().SetTrigger(true);
    SceneObject& fx = Animated("BarkFx", at);
    Dog& dog = o.Add<Dog>();
    dog.BarkFx.Bind(&fx);
    dog.FirstDog = firstDog;
    return dog;
  }
  // Barks fall on whole frames, so gaps are rounded to a tenth of a second. Dividing a whole
  // number by 10 gives the same double as the literals 0.4, 0.5 and 1.5, which lets the set below
  // be compared exactly.
  static double Rounded(double seconds) { return std::round(seconds * 10) / 10; }
};

TEST_F(DogTest, BarksOnlyWhenLessThanNineUnitsAwayInHeight) {
  const struct {
    float height;
    bool barks;
  } cases[] = {{9, false}, {-9, false}, {8.99f, true}, {-8.99f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    Build();
    MakeDog({1, c.height, 0});
    // Six seconds cover several cycles of at most 2.0 s, so silence means the dog held back.
    Seconds(6);
    EXPECT_EQ(!audio_->TimesOf("DogBark").empty(), c.barks);
  }
}

// A cycle is one bark (1.5 s), or two barks 0.4 or 0.5 s apart (1.9 or 2.0 s); the next cycle
// begins the moment the last wait ends.
TEST_F(DogTest, APlainDogBarksInCyclesOfItsFourPatterns) {
  MakeDog({1, 2, 0});
  Seconds(120);
  const std::vector<double> barks = audio_->TimesOf("DogBark");
  ASSERT_GT(barks.size(), 40u);
  std::set<double> gaps;
  for (size_t i = 1; i < barks.size(); ++i) {
    const double gap = Rounded(barks[i] - barks[i - 1]);
    gaps.insert(gap);
    // A gap under a second lies inside a two-bark cycle. The last bark has no successor, hence the
    // bound.
    if (gap < 1 && i + 1 < barks.size()) {
      EXPECT_EQ(Rounded(barks[i + 1] - barks[i]), 1.5) << "a second bark ends its cycle";
    }
  }
  // A gap of 1.9 or 2.0 here would mean that a second bark went missing.
  EXPECT_EQ(gaps, (std::set<double>{0.4, 0.5, 1.5}));
  for (const AudioRecorder::Call& call : audio_->calls)
    EXPECT_FLOAT_EQ(call.height, 2) << "the dog gives its own height";
}

TEST_F(DogTest, ALookedDogBarksSilentlyInItsLookUnlessItIsTheFirstDog) {
  Store().SetInt("PlayerSelect", 10);  // a character whose creatures take the ghost look
  Dog& ghost = MakeDog({1, 0, 0});
  Dog& first = MakeDog({-1, 0, 0}, true);
  Seconds(2);
  EXPECT_EQ(ghost.Look(), 1);
  EXPECT_EQ(first.Look(), 0);
  Seconds(10);
  EXPECT_EQ(StateOf(ghost.Object()), "Bark_Ghost");
  EXPECT_EQ(StateOf(*ghost.BarkFx.object.Get()), "");
  const auto barks = audio_->TimesOf("DogBark");
  EXPECT_FALSE(barks.empty()) << "only the first dog barks aloud";
  EXPECT_TRUE(std::all_of(audio_->calls.begin(), audio_->calls.end(), [](const auto& c) { return c.height == 0; }));
}

TEST_F(DogTest, AKilledDogSlidesOutOnItsOwnSideHarmlessAndGoes) {
  const struct {
    float x;
    int frames;  // frames of 0.12 until it is out
  } cases[] = {{0, 42}, {-0.5f, 38}, {1.2f, 32}, {5, 0}, {-6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    Build();
    Dog& dog = MakeDog({c.x, 0, 0});
    const ObjectHandle handle = dog.Object().Handle();
    auto* shape = dog.Object().Get<Collider2D>();
    const Collider2D& hurt = HurtPart(dog.Object());
    dog.OnTriggerEnter(KillContact(shape));
    EXPECT_FALSE(shape->Enabled());
    EXPECT_FALSE(hurt.Enabled()) << "a dog on its way out no longer bites";
    // A dog exactly in the middle goes right.
    const float side = c.x < 0 ? -1.0f : 1.0f;
    if (c.frames > 0) {
      Frames(c.frames - 1);
      ASSERT_TRUE(GetScene().IsValid(handle));
      // Only frames - 1 frames have run, yet the full number of steps is done, because the first
      // step comes with the kill itself.
      EXPECT_NEAR(dog.Object().Position().x, c.x + side * 0.12f * static_cast<float>(c.frames), 1e-3);
    }
    Frames(1);
    EXPECT_FALSE(GetScene().IsValid(handle));
  }
}

TEST_F(DogTest, OnlyAKillAreaKillsIt) {
  Dog& dog = MakeDog({1, 0, 0});
  SceneObject& other = Create("Burgar");
  other.SetTag("Burgar");
  dog.OnTriggerEnter({nullptr, &other, dog.Object().Get<Collider2D>(), {}, {}});
  // A sliding dog would cover 14.4 units in this time, so staying at 1 shows that no slide began.
  Seconds(2);
  EXPECT_NEAR(dog.Object().Position().x, 1, 1e-6);
  EXPECT_TRUE(dog.Object().Get<Collider2D>()->Enabled());
}

}  // namespace
}  // namespace fc::gametest
