// What the bot makes of a piston it watches: any moment may bring a strike until one is seen,
// then it is safe until the pace seen brings the next, and it is never caught out by one.
#include <gtest/gtest.h>

#include "game/bot/BotView.h"
#include "game/creatures/Piston.h"
#include "platform/physics/Colliders.h"
#include "support/CreatureFixture.h"

namespace fc::gametest {
namespace {

// Runs a real piston for 13 seconds and compares what the bot expects of it with what it does.
// MakePiston builds the two plungers; the test then looks through one BotEyes every second frame,
// checks each forecast against the plunger's collider, and counts the wary looks to judge the
// whole run at the end.
class BotEyesTest : public CreatureFixture {
 protected:
  Piston& MakePiston() {
    SceneObject& root = Create("Piston1", {0, 3, 0});
    Piston& piston = root.Add<Piston>();
    for (const float x : {-3.3f, 3.3f}) {
      SceneObject& plunger = Create(x < 0 ? "Left" : "Right", {x, 3, 0});
      plunger.SetTag("Obstacle");
      plunger.SetParent(&root);
      auto& plate = plunger.Add<BoxCollider2D>();
      plate.SetSize({2.2f, 0.42f});
      (x < 0 ? piston.PistonLeft : piston.PistonRight).Set(&plunger);
      (x < 0 ? piston.LeftCollider : piston.RightCollider).Bind(&plunger);
    }
    return piston;
  }
};

TEST_F(BotEyesTest, APistonMayStrikeUntilAStrikeIsSeenThenOnlyWhenItsPaceBringsTheNext) {
  Piston& piston = MakePiston();
  // One object serves all the looks, because the pace has to be learnt from strikes seen earlier.
  BotEyes eyes;
  int strikingLooks = 0, wary = 0, looksAfterPaceKnown = 0, waryAfterPaceKnown = 0;
  float every = 0;
  for (int look = 0; look < FramesIn(13) / 2; ++look) {
    Frames(2);
    const BotView view = eyes.Look(*engine_);
    ASSERT_EQ(view.shapes.size(), 1u) << "one band for the two plungers";
    const SeenShape& band = view.shapes[0];
    EXPECT_EQ(band.name, "Piston1");
    EXPECT_GT(band.half.x, 2.4f) << "the band spans the shaft";
    const bool striking = piston.LeftCollider.Get()->Enabled();
    const bool mayStrike = band.strikes.MayStrike(0);
    // The check goes one way: being wary without a strike is allowed and only counted, while a
    // strike without wariness fails.
    EXPECT_TRUE(!striking || mayStrike) << "caught out by a strike at look " << look;
    strikingLooks += striking;
    wary += mayStrike;
    every = band.strikes.every;
    if (every > 0) {
      ++looksAfterPaceKnown;
      waryAfterPaceKnown += mayStrike;
    }
  }
  EXPECT_GT(strikingLooks, 0);
  // The fixed parts add up to 0.2 + 0.5 + 0.333, about 1.03 s, and the piston's own Wait comes on
  // top.
  EXPECT_NEAR(every, 12 / 60.0f + 0.5f + 20 / 60.0f + piston.Wait, 0.1f) << "the pace, from one strike to the next";
  ASSERT_GT(looksAfterPaceKnown, 0);
  EXPECT_LT(waryAfterPaceKnown * 4, looksAfterPaceKnown) << "wary less than a quarter of the time once its pace is known";
  // This count includes the looks before the pace was known, hence a looser limit than the quarter
  // above.
  EXPECT_LT(wary * 2, FramesIn(13) / 2) << "safe most of the time";
}

}  // namespace
}  // namespace fc::gametest
