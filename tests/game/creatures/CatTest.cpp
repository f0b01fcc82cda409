// Cats: the climb and slide back, and the one fall when they are killed.
#include <gtest/gtest.h>

#include "game/creatures/Cat.h"
#include "platform/physics/Colliders.h"
#include "support/CreatureFixture.h"

namespace fc::gametest {
namespace {

// The cases place a cat at a known height, run the game frame by frame and compare each height and
// animation state with the expected motion. MakeCat removes the first wait and sets the speed to
// 1, so heights can be worked out from frame counts alone. The kill case feeds contacts straight
// into OnTriggerEnter and then follows the object by handle until the scene drops it.
class CatTest : public CreatureFixture {
 protected:
  Cat& MakeCat(float height) {
    SceneObject& o = Animated("Cat", {1, height, 0});
    o.Add<BoxCollider2D>().SetTrigger(true);
    Cat& cat = o.Add<Cat>();
    cat.FirstWait = 0;
    cat.Speed = 1;
    return cat;
  }
  float Height(const Cat& cat) const { return cat.Object().Position().y; }
};

TEST_F(CatTest, ClimbsItsWalkDistanceThenSlidesBackTwiceAsFastAndRepeats) {
  Cat& cat = MakeCat(4);
  Frames(1);
  float top = 4;
  float last = Height(cat);
  for (int i = 0; i < FramesIn(6); ++i) {
    Frames(1);
    const float now = Height(cat);
    top = std::max(top, now);
    // A frame without movement counts as sliding and then fails the step check, so no pause is
    // allowed at either turn.
    const bool climbing = now > last;
    EXPECT_NEAR(now - last, climbing ? kDt : -2 * kDt, 1e-4) << "a unit a second up, two down";
    EXPECT_EQ(StateOf(cat.Object()), climbing ? "Walk" : "Fall");
    // The cat may end a slide at most one slide step (2 * kDt) below its start.
    EXPECT_GE(now, 4 - kDt * 2 - 1e-4);
    last = now;
  }
  EXPECT_NEAR(top, 6, kDt + 1e-4);
}

TEST_F(CatTest, AKilledCatStopsClimbingAndFallsOnceEvenWhenKilledTwice) {
  Cat& cat = MakeCat(4);
  Frames(30);  // half a unit up its climb
  const float killedAt = Height(cat);
  ASSERT_GT(killedAt, 4.3f);
  const ObjectHandle handle = cat.Object().Handle();
  auto* shape = cat.Object().Get<Collider2D>();
  const Collider2D& hurt = HurtPart(cat.Object());
  cat.OnTriggerEnter(KillContact(shape));
  cat.OnTriggerEnter(KillContact(shape));
  EXPECT_FALSE(shape->Enabled());
  EXPECT_FALSE(hurt.Enabled()) << "a cat falling down the shaft kills nothing on its way";
  EXPECT_EQ(StateOf(cat.Object()), "Fall");
  // A second fall started by the second contact would show here as a drop of 0.36.
  EXPECT_NEAR(Height(cat), killedAt - 0.18f, 1e-4) << "the first fall step comes with the kill";
  Frames(10);
  EXPECT_NEAR(Height(cat), killedAt - 11 * 0.18f, 1e-3) << "0.18 a frame, no climbing, no second fall";
  // Down to 25 below its start height, then gone.
  const int steps = static_cast<int>(std::ceil((killedAt - (4 - 25)) / 0.18f));
  // Eleven steps are already done, so this stops one short of the limit. From about 4.5 the way to
  // -21 takes 142 steps: 141 leave it near -20.9, the next passes -21.
  Frames(steps - 12);
  ASSERT_TRUE(GetScene().IsValid(handle));
  EXPECT_GT(Height(cat), 4 - 25.0f);
  Frames(1);
  EXPECT_LE(Height(cat), 4 - 25.0f);
  Frames(1);
  EXPECT_FALSE(GetScene().IsValid(handle));
}

}  // namespace
}  // namespace fc::gametest
